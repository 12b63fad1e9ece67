#include "ui/key_filter_binding.h"

#include "ui/date_edit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <memory>
#include <utility>

namespace {

const QString bindingName = QStringLiteral("qlx_key_filter");

using ReleaseFilter = std::function<LineEditState(const LineEditState&, int)>;
using EnterAction = std::function<LineEditState(const QLineEdit*, const LineEditState&)>;

LineEditState stateOf(const QLineEdit* edit)
{
    if (edit->hasSelectedText())
        return {edit->text(), edit->selectionStart(), edit->selectionLength()};
    return {edit->text(), edit->cursorPosition(), 0};
}

void apply(QLineEdit* edit, const LineEditState& state)
{
    if (edit->text() != state.text)
        edit->setText(state.text);
    if (state.selLength > 0) {
        edit->setSelection(state.selStart, state.selLength);
    } else {
        edit->deselect();
        edit->setCursorPosition(state.selStart);
    }
}

// The character a key press types, as the masks expect it: Backspace, or one
// printable character; null for keys that type nothing.
QChar typedCharacter(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return keyBackspace;
    const QString text = event.text();
    if (text.size() != 1)
        return {};
    const QChar c = text[0];
    if (c.unicode() < u' ' || c.unicode() == 0x7f)
        return {};
    return c;
}

// Entering the field the way an operator does it; coming back to a window
// or closing a popup menu is no new entry.
bool entersField(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

class KeyFilterBinding : public QObject {
public:
    // A paste: the text goes through the mask as if typed.
    void typeText(const QString& text) { apply(m_edit, ::typeText(m_press, stateOf(m_edit), text)); }

    KeyFilterBinding(QLineEdit* edit, KeyPressFilter press, ReleaseFilter release, EnterAction enter)
        : QObject(edit)
        , m_edit(edit)
        , m_press(std::move(press))
        , m_release(std::move(release))
        , m_enter(std::move(enter))
    {
        setObjectName(bindingName);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While the edit is torn down, QWidget's destructor still sends it
        // events (focus, hiding); by then it is no QLineEdit any more and none
        // of its own functions may be called. Its meta-object tells.
        if (watched != m_edit || !qobject_cast<QLineEdit*>(watched) || m_edit->isReadOnly() || !m_edit->isEnabled())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            keyRelease(static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::FocusIn:
            if (m_enter && entersField(static_cast<QFocusEvent*>(event)->reason()))
                return enterAfterEdit(event);
            return false;
        case QEvent::MouseButtonRelease:
            if (m_enter && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                return enterAfterEdit(event);
            return false;
        default:
            return false;
        }
    }

private:
    bool keyPress(QKeyEvent* event)
    {
        const QChar key = typedCharacter(*event);
        if (key.isNull() || !m_press)
            return false;
        const KeyFilterResult result = m_press(stateOf(m_edit), key);
        apply(m_edit, result.edit);
        if (result.key == key)
            return false; // the edit types it itself, as it would without a mask
        if (result.accepted())
            apply(m_edit, insertKey(stateOf(m_edit), result.key));
        event->accept();
        return true;
    }

    void keyRelease(QKeyEvent* event)
    {
        if (!m_release || event->isAutoRepeat())
            return;
        const LineEditState before = stateOf(m_edit);
        const LineEditState after = m_release(before, virtualKeyOf(*event));
        if (after != before)
            apply(m_edit, after);
    }

    // The edit handles the focus or the click first (Qt places the caret, or
    // selects everything on a Tab), then the field is entered.
    bool enterAfterEdit(QEvent* event)
    {
        static_cast<QObject*>(m_edit)->event(event);
        apply(m_edit, m_enter(m_edit, stateOf(m_edit)));
        return true;
    }

    QLineEdit* m_edit;
    KeyPressFilter m_press;
    ReleaseFilter m_release;
    EnterAction m_enter;
};

void bind(QLineEdit* edit, KeyPressFilter press, ReleaseFilter release = {}, EnterAction enter = {})
{
    if (!edit)
        return;
    removeKeyFilter(edit);
    new KeyFilterBinding(edit, std::move(press), std::move(release), std::move(enter));
}

KeyFilterBinding* bindingOf(const QLineEdit* edit)
{
    const auto children = edit->findChildren<QObject*>(bindingName, Qt::FindDirectChildrenOnly);
    for (QObject* child : children) {
        if (auto* binding = dynamic_cast<KeyFilterBinding*>(child))
            return binding;
    }
    return nullptr;
}

// The clipboard's text into a one-line edit: on one line, and through the
// edit's mask when it has one, exactly as if the operator had typed it.
void pasteInto(QLineEdit* edit)
{
    const QString text = singleLineText(QGuiApplication::clipboard()->text());
    if (KeyFilterBinding* binding = bindingOf(edit))
        binding->typeText(text);
    else
        edit->insert(text);
}

// Every paste into a one-line edit of the program, by the keys (Ctrl+V,
// Shift+Insert) or by the edit's own context menu.
class PasteFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ContextMenu)
            return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || edit->isReadOnly() || !edit->isEnabled())
            return false;
        if (type == QEvent::KeyPress) {
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
                return false;
            pasteInto(edit);
            event->accept();
            return true;
        }
        return contextMenu(edit, static_cast<QContextMenuEvent*>(event));
    }

private:
    // The edit's own "Paste" item, found by the text the edit gives it
    // (translated as the edit translates it, its shortcut after a tab).
    static QAction* pasteAction(const QMenu& menu)
    {
        const QString text = QLineEdit::tr("&Paste");
        const auto actions = menu.actions();
        for (QAction* action : actions) {
            if (action->objectName() == QLatin1String("edit-paste") || action->text().section(u'\t', 0, 0) == text)
                return action;
        }
        return nullptr;
    }

    static bool contextMenu(QLineEdit* edit, QContextMenuEvent* event)
    {
        if (edit->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QAction* paste = pasteAction(*menu);
        if (!paste)
            return false; // the edit's own menu, unchanged
        paste->disconnect(edit);
        QPointer<QLineEdit> guarded(edit);
        QObject::connect(paste, &QAction::triggered, edit, [guarded] {
            if (guarded)
                pasteInto(guarded);
        });
        menu->exec(event->globalPos());
        event->accept();
        return true;
    }
};

LineEditState enterMoneyField(const QLineEdit* edit, const LineEditState& state)
{
    return oe_valor(moneyTypingState(), edit, state);
}

} // namespace

void installKeyFilter(QLineEdit* edit, KeyMask mask)
{
    switch (mask) {
    case KeyMask::ValorCentavos:
        bind(edit, [](const LineEditState& s, QChar k) { return kp_valor_centavos(moneyTypingState(), s, k); }, {},
            enterMoneyField);
        break;
    case KeyMask::ValorVirgula:
        bind(edit, [](const LineEditState& s, QChar k) { return kp_valor_virgula(moneyTypingState(), s, k); }, {},
            enterMoneyField);
        break;
    case KeyMask::Data:
        bind(edit, kp_data, ku_data);
        break;
    case KeyMask::Cpf:
        bind(edit, kp_cpf);
        break;
    case KeyMask::Cnpj:
        bind(edit, kp_cnpj);
        break;
    case KeyMask::Telefone:
        bind(edit, kp_telefone);
        break;
    case KeyMask::Cep:
        bind(edit, kp_cep);
        break;
    case KeyMask::Placa:
        bind(edit, kp_placa);
        break;
    case KeyMask::PlacaBtn:
        bind(edit, kp_placa_btn);
        break;
    }
}

void installKeyFilter(DateEdit* edit)
{
    if (edit)
        installKeyFilter(edit->lineEdit(), KeyMask::Data);
}

void installKeyFilter(QLineEdit* edit, KeyPressFilter filter)
{
    bind(edit, std::move(filter));
}

bool installMoneyFilter(QLineEdit* edit, int modoValor)
{
    if (modoValor == 1) {
        installKeyFilter(edit, KeyMask::ValorCentavos);
        return true;
    }
    if (modoValor == 2) {
        installKeyFilter(edit, KeyMask::ValorVirgula);
        return true;
    }
    removeKeyFilter(edit);
    return false;
}

void installSingleLinePaste(QCoreApplication* application)
{
    if (application)
        application->installEventFilter(new PasteFilter(application));
}

void removeKeyFilter(QLineEdit* edit)
{
    // bind() removes an edit's binding before it makes one: there is one at most.
    if (edit)
        delete bindingOf(edit);
}

int virtualKeyOf(const QKeyEvent& event)
{
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Plus:
        return keypad ? vk::Add : vk::OemPlus;
    case Qt::Key_Equal:
        return vk::OemPlus;
    case Qt::Key_Minus:
        return keypad ? vk::Subtract : vk::OemMinus;
    case Qt::Key_Underscore:
        return vk::OemMinus;
    default:
        return 0;
    }
}
