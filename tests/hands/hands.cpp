// A user's hands for the real program in a test: loaded into vortqlx with
// LD_PRELOAD, it watches the windows from inside the program's own event
// loop and does what a person at the screen would do, writing down what it
// saw. The program itself carries nothing for tests.
//
// QLX_HANDS_LOG     file that receives one line per thing seen (required)
// QLX_HANDS_EMAIL   with QLX_HANDS_SENHA: logs in once the login panel shows
// QLX_HANDS_UPDATE  "1": clicks "Atualizar agora!" once the version window offers it
// QLX_HANDS_BOXES   "leave": writes message boxes down but leaves them up, as
//                   a person away from the screen would
// QLX_HANDS_WHEEL   "1": once logged in, opens the first vehicle of the yard
//                   and, in the driver's field, turns the wheel over the
//                   service and the entry date, then closes the window
//
// Lines written: "login" (the login panel is shown), "logado" (the yard is
// shown), "caixa: <text>" (a message box, answered with its default button),
// "versão: <status line>" (the version window offered the update, clicked),
// "roda: <control> <value before> -> <value after>, foco em <focus>" (a
// turn of the wheel, two notches down and one up) and "roda: fim".
#include "support/wheel_turn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

void note(const QString& line)
{
    QFile log(qEnvironmentVariable("QLX_HANDS_LOG"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((QString(line).replace(u'\n', QStringLiteral(" | ")) + u'\n').toUtf8());
}

void noteOnce(const QString& line)
{
    static QSet<QString> seen;
    if (!seen.contains(line)) {
        seen.insert(line);
        note(line);
    }
}

bool shown(const QWidget* widget)
{
    return widget && widget->isVisible();
}

QString valueOf(const QWidget* widget)
{
    return widget->metaObject()->userProperty().read(widget).toString();
}

// In the movement window, with the operator in the driver's field: the
// wheel over a control that holds a value but not the focus.
void turnWheelInTheMovementWindow(QWidget* movimento)
{
    auto* motorista = movimento->findChild<QWidget*>(QStringLiteral("ed_MOTORISTA"));
    motorista->setFocus(Qt::MouseFocusReason);
    for (const char* name : {"cb_PRODSERV", "ed_DataEntrada"}) {
        auto* control = movimento->findChild<QWidget*>(QLatin1String(name));
        const QString before = valueOf(control);
        turnWheel(control, 2);
        turnWheel(control, -1);
        const QWidget* focus = QApplication::focusWidget();
        note(QStringLiteral("roda: %1 %2 -> %3, foco em %4")
                 .arg(QLatin1String(name), before, valueOf(control),
                      focus ? focus->objectName() : QStringLiteral("nada")));
    }
    note(QStringLiteral("roda: fim"));
    QTimer::singleShot(0, movimento, &QWidget::close);
}

void look()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            if (qEnvironmentVariable("QLX_HANDS_BOXES") == QLatin1String("leave")) {
                noteOnce(QStringLiteral("caixa: ") + box->text());
                continue;
            }
            note(QStringLiteral("caixa: ") + box->text());
            box->done(QMessageBox::Ok);
            continue;
        }
        if (top->objectName() == QLatin1String("fUpdateV") && top->isVisible()) {
            auto* atualizar = top->findChild<QPushButton*>(QStringLiteral("btn_Atualizar"));
            if (qEnvironmentVariable("QLX_HANDS_UPDATE") == QLatin1String("1") && shown(atualizar) &&
                atualizar->isEnabled()) {
                note(QStringLiteral("versão: ") + top->findChild<QLabel*>(QStringLiteral("Label1"))->text());
                // Clicked from the loop, not from this timer: a box the
                // click opens must find the hands' timer free to answer it.
                QTimer::singleShot(0, atualizar, &QPushButton::click);
            }
            continue;
        }
        if (top->objectName() == QLatin1String("fMovMod1") && top->isVisible()) {
            static bool turned = false;
            if (!turned && QApplication::activeWindow() == top) {
                turned = true;
                turnWheelInTheMovementWindow(top);
            }
            continue;
        }
        if (top->objectName() != QLatin1String("fMMenu") || !top->isVisible())
            continue;
        if (shown(top->findChild<QMenuBar*>(QStringLiteral("mnu_logado")))) {
            noteOnce(QStringLiteral("logado"));
            static bool opened = false;
            auto* vehicle = top->findChild<QToolButton*>(QStringLiteral("btn_plt_0"));
            if (!opened && qEnvironmentVariable("QLX_HANDS_WHEEL") == QLatin1String("1") && shown(vehicle)
                && vehicle->isEnabled()) {
                opened = true;
                // From the loop, not from this timer: the hands must stay free
                // to watch the window it opens.
                QTimer::singleShot(0, vehicle, &QToolButton::click);
            }
        }
        if (!shown(top->findChild<QWidget*>(QStringLiteral("pn_Signin"))))
            continue;
        noteOnce(QStringLiteral("login"));
        static bool typed = false;
        const QString email = qEnvironmentVariable("QLX_HANDS_EMAIL");
        if (typed || email.isEmpty())
            continue;
        typed = true;
        top->findChild<QLineEdit*>(QStringLiteral("ed_DS_EMAIL"))->setText(email);
        top->findChild<QLineEdit*>(QStringLiteral("ed_DS_SENHA"))->setText(qEnvironmentVariable("QLX_HANDS_SENHA"));
        top->findChild<QPushButton*>(QStringLiteral("btn_Acessar"))->click();
    }
}

void startWatching()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, &look);
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatching)
