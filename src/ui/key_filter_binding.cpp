#include "ui/key_filter_binding.h"

#include "ui/date_edit.h"
#include "ui/text_limit.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString bindingName = QStringLiteral("qlx_key_filter");

using TypedKey = std::function<LineEditState(const LineEditState&, QChar)>;
using ReleaseFilter = std::function<LineEditState(const LineEditState&, int)>;
using EnterAction = std::function<LineEditState(const LineEditState&)>;
// The mask over a text of which the part from `from` to `to` came in whole.
using Remask = std::function<std::optional<LineEditState>(const LineEditState&, int from, int to)>;

// What a binding puts on its edit.
struct Mask {
    // What the edit shows after a typed key (typeKey, typeMoneyKey).
    TypedKey type;
    ReleaseFilter release = {};
    EnterAction enter = {};
    // The mask over a text that did not come key by key (nothing: the text
    // is refused); none: taken as it is.
    Remask remask = {};
    // After the operator changed the text by other means than the keys.
    std::function<void(QLineEdit*)> edited = {};
};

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

// A text entering a masked edit: the digits of other scripts become the
// digits the masks read, the caret kept among them.
LineEditState withAsciiDigits(const LineEditState& state)
{
    return {asciiDigits(state.text), static_cast<int>(asciiDigits(state.text.left(state.selStart)).size()), 0};
}

// The one place every change the operator makes to a one-line edit passes,
// whatever brought it: a paste by keys or menu, the middle button's paste of
// the X selection, a drop, Delete, cut, undo. The text goes onto one line,
// composed, and, on a masked edit, through its mask; a text the mask
// refuses, or one longer than the edit's text limit allows, is invalid, and
// the edit then takes back the change that brought it (Qt's line edit undoes
// an edit its validator finds invalid). The program's own
// texts (setText) leave the edit unmodified and are taken as they are.
// The edit also asks about the text it already shows (on Enter, on leaving
// it, also while its window is torn down): that text passed here before.
class OneLineValidator : public QValidator {
public:
    OneLineValidator(QLineEdit* edit, QObject* owner, Remask remask = {})
        : QValidator(owner)
        , m_edit(edit)
        , m_remask(std::move(remask))
        , m_shown(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_shown = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (!m_edit->isModified() || input == m_shown)
            return Acceptable;
        LineEditState state{entered(input), static_cast<int>(entered(input.left(pos)).size()), 0};
        if (m_remask) {
            state = withAsciiDigits(state);
            const auto [from, to] = cameIn(state.text);
            const std::optional<LineEditState> masked = m_remask(state, from, to);
            if (!masked)
                return Invalid;
            state = *masked;
        }
        if (goesPastTextLimit(m_edit, m_shown.size(), state.text.size()))
            return Invalid;
        input = state.text;
        pos = state.selStart;
        return Acceptable;
    }

private:
    // A text as the edit keeps it: on one line, composed.
    static QString entered(const QString& text) { return composedText(singleLineText(text)); }

    // The part of the text that differs from the one shown: what a paste or
    // a drop brought in.
    std::pair<int, int> cameIn(const QString& text) const
    {
        const auto size = static_cast<int>(text.size());
        const auto shown = static_cast<int>(m_shown.size());
        int prefix = 0;
        while (prefix < std::min(size, shown) && text[prefix] == m_shown[prefix])
            ++prefix;
        int suffix = 0;
        while (suffix < std::min(size, shown) - prefix && text[size - 1 - suffix] == m_shown[shown - 1 - suffix])
            ++suffix;
        return {prefix, size - suffix};
    }

    const QLineEdit* m_edit;
    Remask m_remask;
    QString m_shown;
};

// The character a key press types, as the masks expect it: Backspace, or one
// printable character, a digit of another script as the digit it is; null
// for keys that type nothing, and for shortcuts (Ctrl+A, Ctrl+V), whatever
// text the platform gives them.
QChar typedCharacter(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (event.key() == Qt::Key_Backspace)
        return keyBackspace;
    const QString text = asciiDigits(event.text());
    if (text.size() != 1)
        return {};
    const QChar c = text[0];
    if (c.unicode() < u' ' || c.unicode() == 0x7f)
        return {};
    return c;
}

// Entering the field the way an operator does it, or a window opening on
// it; coming back to a window or closing a popup menu is no new entry.
bool entersField(Qt::FocusReason reason, bool hadFocus)
{
    return !hadFocus || (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
}

// The keys of undo and redo in a masked edit: Ctrl+Z back, Ctrl+Y and
// Ctrl+Shift+Z forward, besides the platform's own.
enum class History { None, Undo, Redo };

History historyKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.matches(QKeySequence::Undo) || (event.key() == Qt::Key_Z && mods == Qt::ControlModifier))
        return History::Undo;
    if (event.matches(QKeySequence::Redo) || (event.key() == Qt::Key_Y && mods == Qt::ControlModifier)
        || (event.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        return History::Redo;
    return History::None;
}

// The texts a masked edit showed the operator, each with its caret or
// selection, for undo and redo: every text the operator made, typed through
// the mask or changed by the edit itself (pasted, deleted, dropped). A text
// the program sets starts them anew, as it does the edit's own history; the
// edit's own cannot serve, since a text the binding writes empties it.
class ShownTexts : public QObject {
public:
    ShownTexts(QLineEdit* edit, QObject* owner)
        : QObject(owner)
        , m_edit(edit)
        , m_texts{stateOf(edit)}
    {
        connect(edit, &QLineEdit::textEdited, this, [this] { made(stateOf(m_edit)); });
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!m_writing && text != m_texts[m_at].text) {
                m_texts = {stateOf(m_edit)};
                m_at = 0;
            }
        });
        const auto moved = [this] {
            if (!m_writing && m_edit->text() == m_texts[m_at].text)
                m_texts[m_at] = stateOf(m_edit);
        };
        connect(edit, &QLineEdit::cursorPositionChanged, this, moved);
        connect(edit, &QLineEdit::selectionChanged, this, moved);
    }

    // What the operator's key leaves: shown, and the next text to go back from.
    void write(const LineEditState& state)
    {
        show(state);
        made(state);
    }

    // One text back (-1) or forward (1); false when there is none.
    bool step(int by)
    {
        const qsizetype to = m_at + by;
        if (to < 0 || to >= m_texts.size())
            return false;
        m_at = to;
        show(m_texts[m_at]);
        return true;
    }

private:
    void show(const LineEditState& state)
    {
        m_writing = true;
        apply(m_edit, state);
        m_edit->setModified(true);
        m_writing = false;
    }

    void made(const LineEditState& state)
    {
        if (state.text != m_texts[m_at].text) {
            m_texts.erase(m_texts.begin() + m_at + 1, m_texts.end());
            m_texts.append(state);
            ++m_at;
        }
        m_texts[m_at] = state;
    }

    QLineEdit* m_edit;
    QList<LineEditState> m_texts;
    qsizetype m_at = 0;
    bool m_writing = false;
};

class KeyFilterBinding : public QObject {
public:
    KeyFilterBinding(QLineEdit* edit, Mask mask)
        : QObject(edit)
        , m_edit(edit)
        , m_mask(std::move(mask))
        , m_shown(new ShownTexts(edit, this))
        , m_hadFocus(edit->hasFocus())
    {
        setObjectName(bindingName);
        edit->installEventFilter(this);
        edit->setValidator(new OneLineValidator(edit, this, m_mask.remask));
        if (m_mask.edited)
            connect(edit, &QLineEdit::textEdited, this, [this] { m_mask.edited(m_edit); });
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
        case QEvent::ShortcutOverride:
            // Undo and redo are the edit's, whatever the window binds to their keys.
            if (historyKey(*static_cast<QKeyEvent*>(event)) == History::None)
                return false;
            event->accept();
            return true;
        case QEvent::KeyPress:
            return keyPress(static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            keyRelease(static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::FocusIn: {
            const bool hadFocus = std::exchange(m_hadFocus, true);
            if (m_mask.enter && entersField(static_cast<QFocusEvent*>(event)->reason(), hadFocus))
                return enterAfterEdit(event);
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (m_mask.enter && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                return enterAfterClick(event);
            return false;
        default:
            return false;
        }
    }

private:
    // Every typed key is the mask's: the edit shows at once what the key
    // leaves, or nothing changes. The edit types none itself, so its undo
    // never returns to a text the mask wrote on the way (a rebuilt phone
    // before the Backspace that follows it): undo and redo step through the
    // texts the edit showed.
    bool keyPress(QKeyEvent* event)
    {
        if (const History key = historyKey(*event); key != History::None) {
            if (m_shown->step(key == History::Undo ? -1 : 1) && m_mask.edited)
                m_mask.edited(m_edit);
            event->accept();
            return true;
        }
        const QChar key = typedCharacter(*event);
        if (key.isNull() || !m_mask.type)
            return false;
        const LineEditState before = stateOf(m_edit);
        const LineEditState after = m_mask.type(before, key);
        if (after != before)
            m_shown->write(after);
        event->accept();
        return true;
    }

    void keyRelease(QKeyEvent* event)
    {
        if (!m_mask.release || event->isAutoRepeat())
            return;
        const LineEditState before = stateOf(m_edit);
        const LineEditState after = m_mask.release(before, virtualKeyOf(*event));
        if (after != before)
            m_shown->write(after);
    }

    // The edit handles the focus first (Qt places the caret, or selects
    // everything on a Tab), then the field is entered.
    bool enterAfterEdit(QEvent* event)
    {
        static_cast<QObject*>(m_edit)->event(event);
        apply(m_edit, m_mask.enter(stateOf(m_edit)));
        return true;
    }

    // A click enters the field once the edit has placed the caret; a drag or
    // a double-click leaves the selection it made, which the keys then type
    // over.
    bool enterAfterClick(QEvent* event)
    {
        static_cast<QObject*>(m_edit)->event(event);
        if (!m_edit->hasSelectedText())
            apply(m_edit, m_mask.enter(stateOf(m_edit)));
        return true;
    }

    QLineEdit* m_edit;
    Mask m_mask;
    ShownTexts* m_shown;
    bool m_hadFocus; // entered once: the focus coming back with its window is no entry
};

void bind(QLineEdit* edit, Mask mask)
{
    if (!edit)
        return;
    removeKeyFilter(edit);
    new KeyFilterBinding(edit, std::move(mask));
}

// A mask of keys, and over any other text the same mask typed again, or
// nothing when it cannot hold the text whole.
Mask keyMask(KeyPressFilter press, ReleaseFilter release = {})
{
    TypedKey type = [press](const LineEditState& state, QChar key) { return typeKey(press, state, key); };
    Remask again = [press](const LineEditState& state, int from, int to) {
        return remaskPasted(press, state, from, to);
    };
    return {std::move(type), std::move(release), {}, std::move(again)};
}

// A mask of keys over a pasted text first read whole in the other form the
// number comes in (a phone's "+55" country code, a postal code's point), or
// nothing when it cannot be.
Mask readingMask(KeyPressFilter press, std::function<std::optional<QString>(const QString&)> read)
{
    Mask mask = keyMask(press);
    mask.remask = [press, read](const LineEditState& state, int from, int to) -> std::optional<LineEditState> {
        const std::optional<QString> plain = read(state.text);
        if (!plain)
            return std::nullopt;
        if (*plain == state.text)
            return remaskPasted(press, state, from, to);
        const auto size = static_cast<int>(plain->size());
        return remaskPasted(press, {*plain, size, 0}, 0, size);
    };
    return mask;
}

// Each money edit types its own amount: the typing state is the binding's.
Mask moneyMask(int modoValor)
{
    const auto typing = std::make_shared<MoneyTypingState>();
    Mask mask;
    mask.type = [typing, modoValor](const LineEditState& state, QChar key) {
        return typeMoneyKey(*typing, modoValor, state, key);
    };
    mask.enter = [typing](const LineEditState& state) { return oe_valor(*typing, state); };
    // Checking a text must not touch the typing of the field; what is left
    // of an amount after a deletion inside it is read as what was typed.
    mask.remask = [modoValor](const LineEditState& state, int from, int to) {
        MoneyTypingState aside;
        return from == to ? moneyFromTypedText(aside, modoValor, state.text)
                          : moneyFromText(aside, modoValor, state.text);
    };
    // A pasted or dropped amount, or one undo or redo went to, is the one
    // the next keys continue.
    mask.edited = [typing, modoValor](QLineEdit* edit) { moneyFromText(*typing, modoValor, edit->text()); };
    return mask;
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

// Whether a text is a date or time in the format.
bool readsAs(const QDateTimeEdit* edit, const QString& text, const QString& format)
{
    const auto sections = edit->displayedSections();
    if (!(sections & QDateTimeEdit::TimeSections_Mask))
        return QDate::fromString(text, format).isValid();
    if (!(sections & QDateTimeEdit::DateSections_Mask))
        return QTime::fromString(text, format).isValid();
    return QDateTime::fromString(text, format).isValid();
}

// Whether a text is a date or time as the edit shows one.
bool readsAsShown(const QDateTimeEdit* edit, const QString& text)
{
    return readsAs(edit, text, edit->displayFormat());
}

// Whether a text has every field of the edit's layout, each in as many
// digits as the field takes or fewer ("31/2/2026" for "dd/MM/yyyy"), and
// whether it is a date or time so written ("1/5/2024" is one).
bool everyField(const QDateTimeEdit* edit, const QString& text)
{
    const QString format = edit->displayFormat();
    QString pattern = QStringLiteral("^");
    for (qsizetype i = 0; i < format.size();) {
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == format[i])
            ++run;
        pattern += format[i].isLetter() ? QStringLiteral("[0-9]{1,%1}").arg(run)
                                        : QRegularExpression::escape(format.mid(i, run));
        i += run;
    }
    return QRegularExpression(pattern + u'$').match(text).hasMatch();
}

bool readsWrittenShort(const QDateTimeEdit* edit, const QString& text)
{
    QString format = edit->displayFormat();
    for (const char* field : {"dd", "MM", "HH", "hh", "mm", "ss"})
        format.replace(QLatin1String(field), QString(QLatin1Char(field[0])));
    return readsAs(edit, text, format);
}

// The validator of a date or time edit's text, around the edit's own: a text
// with every field (pasted, dropped) must be a date or time as it stands,
// or the edit keeps the text it showed; the edit would otherwise take it as
// the nearest one it can show ("31/02/2026" as 28/02/2026). The digits
// typed never make such a text (overtypeDigit), nor do the edit's own steps.
class WholeDateValidator : public QValidator {
public:
    WholeDateValidator(QLineEdit* line, const QDateTimeEdit* edit)
        : QValidator(line)
        , m_edit(edit)
        , m_own(line->validator())
    {
    }

    State validate(QString& input, int& pos) const override
    {
        const QString text = input.trimmed();
        if (everyField(m_edit, text) && !readsAsShown(m_edit, text) && !readsWrittenShort(m_edit, text))
            return Invalid;
        return m_own ? m_own->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (m_own)
            m_own->fixup(input);
    }

private:
    const QDateTimeEdit* m_edit;
    QPointer<const QValidator> m_own;
};

// Digits typed over a date or time edit (overtypeDigit), a selected field
// among them: "2001" over the selected hour of 19:38 is 20:01.
class DateTimeTyping : public QObject {
public:
    explicit DateTimeTyping(QDateTimeEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
        setObjectName(bindingName);
        edit->installEventFilter(this);
        if (auto* line = edit->findChild<QLineEdit*>())
            line->setValidator(new WholeDateValidator(line, edit));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || !qobject_cast<QDateTimeEdit*>(watched)
            || m_edit->isReadOnly() || !m_edit->isEnabled())
            return false;
        const QChar key = typedCharacter(*static_cast<QKeyEvent*>(event));
        auto* line = m_edit->findChild<QLineEdit*>();
        if (!line || key < u'0' || key > u'9')
            return false;
        const QString format = m_edit->displayFormat();
        const LineEditState before = stateOf(line);
        const LineEditState after = overtypeDigit(before, key,
                                                  [this](const QString& text) { return readsAsShown(m_edit, text); });
        if (after != before) {
            const auto sections = m_edit->displayedSections();
            if (sections & QDateTimeEdit::DateSections_Mask)
                m_edit->setDate(QDate::fromString(after.text, format));
            if (sections & QDateTimeEdit::TimeSections_Mask)
                m_edit->setTime(QTime::fromString(after.text, format));
            line->setCursorPosition(after.selStart);
        }
        event->accept();
        return true;
    }

private:
    QDateTimeEdit* m_edit;
};

// Gives every one-line edit of the program, when it is first polished, the
// one-line rule; a masked edit has its mask's own, and an edit with a
// validator of its own keeps it.
class OneLineInput : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && !edit->validator())
                edit->setValidator(new OneLineValidator(edit, edit));
        }
        return false;
    }
};

} // namespace

void installKeyFilter(QLineEdit* edit, KeyMask mask)
{
    switch (mask) {
    case KeyMask::ValorCentavos:
        bind(edit, moneyMask(1));
        break;
    case KeyMask::ValorVirgula:
        bind(edit, moneyMask(2));
        break;
    case KeyMask::Data:
        bind(edit, keyMask(kp_data, ku_data));
        break;
    case KeyMask::Cpf:
        bind(edit, keyMask(kp_cpf));
        break;
    case KeyMask::Cnpj:
        bind(edit, keyMask(kp_cnpj));
        break;
    case KeyMask::Telefone:
        bind(edit, readingMask(kp_telefone, nationalPhone));
        break;
    case KeyMask::Cep:
        bind(edit, readingMask(kp_cep, undottedPostalCode));
        break;
    case KeyMask::Placa:
        bind(edit, keyMask(kp_placa));
        break;
    case KeyMask::PlacaBtn:
        bind(edit, keyMask(kp_placa_btn));
        break;
    }
}

void installKeyFilter(DateEdit* edit)
{
    if (edit)
        installKeyFilter(edit->lineEdit(), KeyMask::Data);
}

void installKeyFilter(QDateTimeEdit* edit)
{
    if (edit && !edit->findChild<DateTimeTyping*>(bindingName, Qt::FindDirectChildrenOnly))
        new DateTimeTyping(edit);
}

void installKeyFilter(QLineEdit* edit, KeyPressFilter filter)
{
    bind(edit, keyMask(std::move(filter)));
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

void installSingleLineInput(QCoreApplication* application)
{
    if (application)
        application->installEventFilter(new OneLineInput(application));
}

void removeKeyFilter(QLineEdit* edit)
{
    // bind() removes an edit's binding before it makes one: there is one at most.
    if (!edit)
        return;
    if (KeyFilterBinding* binding = bindingOf(edit)) {
        delete binding; // and the mask's validator with it
        edit->setValidator(new OneLineValidator(edit, edit));
    }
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
