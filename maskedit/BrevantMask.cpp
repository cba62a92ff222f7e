/*
 * Runs a line edit whose masked text keeps a fixed layout of literals and blank places, and leaves
 * an unmasked field to the Qt base. The cursor is shown as a selection over one character, so
 * typing replaces that character and the length holds. Keys, composed text and pastes into
 * right-filling masks go through TypeText to TypeChar, which puts each character to the mask
 * functions before inserting it. User edits use insert() and keep the modified flag; changes by
 * the program use setText(), which clears it and renews the value Esc returns to. Enter and
 * leaving the field align the typed run first and then check the value, throwing on failure.
 */
#include "maskedit/BrevantMask.h"

#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScopedValueRollback>

namespace maskedit {

namespace {

// The macro just marks the text for translation; RaiseInputError looks the translation up and puts
// the mask in place of %1.
const char SMaskEditErr[] = QT_TRANSLATE_NOOP(
    "BrevantMask", "Invalid value for the input mask \"%1\". Fill in every required "
                   "position, or press Esc to abandon your changes.");

constexpr int UnlimitedLength = 32767; // QLineEdit's own "no limit"

// Both focus handlers ask this, so opening a context menu or switching to another window runs no
// value check and sends no OnExit.
bool isWindowLevel(Qt::FocusReason reason)
{
    // Another window or a popup took the focus: the field is neither left nor entered.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TBrevantCustomMaskEdit::TBrevantCustomMaskEdit(QWidget *parent)
    : QLineEdit(parent), m_onExitColor(QApplication::palette(this).color(QPalette::Base))
{
    // textChanged fires for user edits and program changes alike. The depth counter tells them
    // apart: it is above zero while replaceSelection or replaceAll is inserting, and then the old
    // value must stay as it is for Esc to return to.
    connect(this, &QLineEdit::textChanged, this, [this] {
        emit OnChange();
        if (m_userEditDepth == 0)
            TextChangedByProgram();
    });
}

// ---- value and mask -------------------------------------------------------------------

QString TBrevantCustomMaskEdit::Text() const
{
    if (!IsMasked())
        return text();
    // With saved literals the value is stripped and then formatted again with a space as the
    // blank, so unfilled places come out as spaces and not as the mask's blank character.
    QString value = StripMaskFormat(m_editMask, text(), m_blankChar);
    if (m_saveLiterals)
        value = FormatWithMask(m_editMask, value, u' ');
    return value;
}

void TBrevantCustomMaskEdit::SetText(const QString &value)
{
    if (!IsMasked()) {
        setText(value);
        return;
    }
    // A value that carries its literals is lined up with those of the mask; one without them is
    // poured into the editable places. Text() makes the same distinction when it reads the value
    // back.
    SetDisplayText(m_saveLiterals ? AlignToLiterals(m_editMask, value, m_blankChar)
                                  : FormatWithMask(m_editMask, value, m_blankChar));
}

void TBrevantCustomMaskEdit::SetDisplayText(const QString &text)
{
    // Forgotten even when the text turns out the same, because the offsets of a typed run mean
    // nothing once the program has set the value. An equal text then returns early, so it sends no
    // OnChange and leaves the modified flag and the old value alone.
    m_runStart = -1;
    if (text == this->text())
        return;
    setText(text);
    RefreshCursor();
}

int TBrevantCustomMaskEdit::MaxLength() const
{
    return maxLength() >= UnlimitedLength ? 0 : maxLength();
}

void TBrevantCustomMaskEdit::SetMaxLength(int length)
{
    // The length asked for is ignored under a mask, since a limit below the layout's length would
    // cut places off its end.
    if (IsMasked())
        length = m_displayLength;
    setMaxLength(length <= 0 ? UnlimitedLength : length);
}

// Carries the value over from the old mask to the new one. The old mask and blank character are
// needed to strip the text, so this is done before the members change; the new members must be in
// place before the text is shown, because the textChanged handler already reads them to place the
// cursor.
void TBrevantCustomMaskEdit::ChangeMask(const QString &mask)
{
    if (mask == m_editMask)
        return;
    int start = 0;
    int end = 0;
    selection(start, end);
    const QString value = StripMaskFormat(m_editMask, text(), m_blankChar);
    m_editMask = mask;
    m_displayLength = DisplayPosCount(mask, int(mask.size()));
    m_saveLiterals = MaskSavesLiterals(mask);
    m_blankChar = MaskBlankChar(mask);
    // Lifted before the new layout is shown, or the old limit would cut it.
    setMaxLength(UnlimitedLength);
    SetDisplayText(FormatWithMask(mask, value, m_blankChar));
    m_maskState.setFlag(stMasked, !mask.isEmpty());
    if (IsMasked() && m_displayLength >= 1)
        setMaxLength(m_displayLength);
    // A dropped text would shift the layout.
    setAcceptDrops(!IsMasked());
    if (hasFocus())
        ShowCursorAt(start);
}

// ---- the check --------------------------------------------------------------------------

void TBrevantCustomMaskEdit::CheckEdit()
{
    // An unmodified text is not checked, so a value set by the program can be left with required
    // places unfilled as long as the user has not edited it.
    if (!IsMasked() || !isModified())
        return;
    QString value = text();
    int unfilled = -1;
    bool valid = CheckRequiredSlots(m_editMask, value, m_blankChar, unfilled);
    // The handler runs after the mask check and has the last word: it can accept a value the mask
    // refused, refuse a complete one, or rewrite the text, which is shown before the verdict is
    // acted on.
    NotifyValidate(value, valid);
    SetDisplayText(value);
    if (valid)
        return;
    // Only a focus that was leaving is forced back; with the focus still here (Enter) no
    // re-entry follows to clear the flag again.
    if (!hasFocus()) {
        // Set before setFocus, because focusInEvent can run inside that call and reads the flag to
        // tell this return from a fresh entry. Without it the old value would be taken again from
        // the refused text and OnEnter sent a second time.
        m_maskState |= stReEntering;
        setFocus(Qt::OtherFocusReason);
    }
    // A refusal of the validate handler names no place: start at the first editable one.
    ShowCursorAt(unfilled >= 0 ? unfilled : NextEditPos(m_editMask, m_displayLength, 0));
    RaiseInputError();
}

void TBrevantCustomMaskEdit::RaiseInputError()
{
    throw EDBEditError(
        platform::tr2("BrevantMask", QString::fromLatin1(SMaskEditErr)).arg(m_editMask));
}

void TBrevantCustomMaskEdit::NotifyValidate(QString &value, bool &valid)
{
    if (OnValidate)
        OnValidate(this, value, valid);
}

bool TBrevantCustomMaskEdit::CanModify()
{
    return true;
}

void TBrevantCustomMaskEdit::RevertEdit()
{
    if (!isModified())
        return;
    // setText() inside clears the modified flag, but SetDisplayText returns early when the text
    // already equals the old value, for instance after a digit was typed and blanked again. The
    // explicit reset below covers that case.
    SetDisplayText(m_oldValue);
    setModified(false);
}

// ---- cursor -----------------------------------------------------------------------------

void TBrevantCustomMaskEdit::selection(int &start, int &end) const
{
    if (hasSelectedText()) {
        start = selectionStart();
        end = selectionEnd();
    } else {
        start = end = cursorPosition();
    }
}

// Selects from anchor to caret with the caret at the caret end. QLineEdit puts its cursor at start
// plus length, so caret 3 and anchor 4 become setSelection(4, -1), which selects character 3 and
// leaves the cursor before it. Equal ends just place the cursor, and both are clamped to the text.
void TBrevantCustomMaskEdit::selectBackward(int caret, int anchor)
{
    const int length = int(text().size());
    caret = qBound(0, caret, length);
    anchor = qBound(0, anchor, length);
    if (caret == anchor)
        setCursorPosition(caret);
    else
        setSelection(anchor, caret - anchor);
}

void TBrevantCustomMaskEdit::ShowCursorAt(int pos)
{
    const QString display = text();
    // An offset in the middle of a surrogate pair moves back to its first half, so that the pair
    // is selected whole further down.
    if (IsTrailUnitAt(display, pos))
        --pos;
    if (!IsMasked()) {
        setCursorPosition(qBound(0, pos, int(display.size())));
        return;
    }
    pos = qMax(pos, 0);
    int end = pos + 1;
    if (end < display.size() && IsLeadUnit(display.at(pos)))
        end = pos + 2;
    // At or past the end of the layout there is no character to select, so the cursor stands there
    // without a selection. Typing at that place is turned away in TypeChar when no mask position
    // belongs to it.
    if (pos >= m_displayLength)
        pos = end = m_displayLength;
    // Caret at pos, anchor at end: the character under the cursor shows selected.
    selectBackward(pos, end);
    m_caretPos = pos;
}

void TBrevantCustomMaskEdit::RefreshCursor()
{
    // An existing selection is left alone, as it may be one the user made by dragging or with
    // Shift.
    if (IsMasked() && !hasSelectedText())
        ShowCursorAt(cursorPosition());
}

void TBrevantCustomMaskEdit::StepForward(int pos, int inc)
{
    // When the search ends on a literal, no editable place follows, and the cursor stays where it
    // was.
    int next = NextEditPos(m_editMask, m_displayLength, pos + inc);
    if (IsLiteralAt(m_editMask, next))
        next = pos;
    ShowCursorAt(next);
}

void TBrevantCustomMaskEdit::StepBack(int pos)
{
    ShowCursorAt(PriorEditPos(m_editMask, m_displayLength, pos - 1));
}

// Moves the cursor for a plain arrow. With Shift it just prepares the selection and m_caretPos,
// and with Ctrl it does nothing, because keyPressEvent passes both on to the base edit afterwards.
void TBrevantCustomMaskEdit::MoveByArrow(int key, Qt::KeyboardModifiers shift)
{
    int start = 0;
    int end = 0;
    selection(start, end);
    if (shift & Qt::ControlModifier)
        return;
    if (shift & Qt::ShiftModifier) {
        // The base edit extends the selection after us; turn the one-character cursor
        // selection round first so that it grows from the right place.
        if (key == Qt::Key_Right) {
            // With the cursor on place 3, the selection is 3 to 4 with the caret at 3. It is
            // turned so that the caret is at 4, the base edit then extends it to 5, and m_caretPos
            // goes from 3 to 5 to match.
            ++m_caretPos;
            if (end == start + 1) {
                setSelection(start, end - start);
                ++m_caretPos;
            }
            m_caretPos = qMin(m_caretPos, m_displayLength);
        } else {
            --m_caretPos;
            // The way back: a selection of 3 to 5 with the caret at 5 is dropped and the cursor
            // put at 4. The base edit then selects 3 to 4 leftwards, which is the one-character
            // cursor on place 3 again.
            if (end == start + 2 && start < m_caretPos) {
                setCursorPosition(start + 1);
                --m_caretPos;
            }
            m_caretPos = qMax(m_caretPos, 0);
        }
        return;
    }
    const QString display = text();
    const bool pairAtStart = start < display.size() && IsLeadUnit(display.at(start));
    if (end - start < 2) {
        if (key == Qt::Key_Left)
            StepBack(start);
        else if (end == start)
            ShowCursorAt(start);
        else
            StepForward(start, pairAtStart ? 2 : 1);
    } else if (end - start == 2 && pairAtStart) {
        if (key == Qt::Key_Left)
            StepBack(start);
        else
            StepForward(start, 2);
    } else {
        // A wide selection collapses to its moving end. When that is the right end, it lies one
        // past the last selected character, so a selection of 2 to 5 with the caret at 5 leaves
        // the cursor on place 4.
        if (end == m_caretPos)
            --m_caretPos;
        ShowCursorAt(m_caretPos);
    }
}

void TBrevantCustomMaskEdit::MoveToEnd(int key, Qt::KeyboardModifiers shift)
{
    int start = 0;
    int end = 0;
    selection(start, end);
    const bool extend = shift & Qt::ShiftModifier;
    if (key == Qt::Key_Home) {
        if (extend) {
            // The caret was at the right end, so the fixed character is the first one selected.
            // Shift+Home on 3 to 6 therefore selects 0 to 4, which keeps character 3 in the
            // selection; Shift+End below mirrors this.
            if (start != m_caretPos && end != start + 1)
                end = start + 1;
            selectBackward(0, end);
            RefreshCursor();
        } else {
            ShowCursorAt(0);
        }
        m_caretPos = 0;
    } else {
        if (extend) {
            if (end != m_caretPos && end != start + 1)
                start = end - 1;
            selectBackward(m_displayLength, start);
            RefreshCursor();
        } else {
            ShowCursorAt(m_displayLength);
        }
        m_caretPos = m_displayLength;
    }
}

// ---- editing ----------------------------------------------------------------------------

void TBrevantCustomMaskEdit::replaceSelection(const QString &with)
{
    // A user edit: it sets the modified flag and keeps OldValue.
    const QScopedValueRollback<int> editing(m_userEditDepth, m_userEditDepth + 1);
    // insert() sends textChanged before it returns, so the raised depth covers the handler. The
    // rollback object restores the depth even if a connected slot throws.
    insert(with);
}

// Selects and inserts instead of calling setText(), which would clear the modified flag; Esc would
// then have nothing to take back and CheckEdit would skip the value.
void TBrevantCustomMaskEdit::replaceAll(const QString &with)
{
    const QScopedValueRollback<int> editing(m_userEditDepth, m_userEditDepth + 1);
    selectAll();
    insert(with);
}

// Blanks places instead of removing them, so that the layout keeps its length. Backspace on a
// one-character cursor first steps to the editable place before it; a wider selection is blanked
// whole by either key.
void TBrevantCustomMaskEdit::DeleteAtCursor(int key)
{
    if (isReadOnly())
        return;
    m_runStart = -1;
    int start = 0;
    int end = 0;
    selection(start, end);
    if (end - start <= 1 && key == Qt::Key_Backspace) {
        const int was = start;
        StepBack(start);
        selection(start, end);
        if (start == was)
            return; // nothing editable before the cursor
    }
    if (end == start)
        return;
    QString display = text();
    BlankRange(m_editMask, display, start, end - start, m_blankChar);
    replaceSelection(display.mid(start, end - start));
    if (end - start == 1) {
        int now = 0;
        int nowEnd = 0;
        selection(now, nowEnd);
        // The insert left the cursor after the blanked place, so one is taken off to show it on
        // that same place again.
        ShowCursorAt(now - 1);
    } else {
        ShowCursorAt(NextEditPos(m_editMask, m_displayLength, start));
    }
}

// Handles one character, or a surrogate pair when trail is given. Esc is dealt with before the
// read-only test, Backspace is ignored because DeleteAtCursor does that work, and Enter aligns
// before checking so that the aligned text is the one checked.
void TBrevantCustomMaskEdit::TypeChar(QChar c, QChar trail)
{
    if (c == QChar(27)) {
        RevertEdit();
        return;
    }
    if (!CanModify() || isReadOnly())
        return;
    if (c == QChar(8))
        return;
    if (c == QChar(13)) {
        AlignTypedSegment();
        CheckEdit();
        return;
    }
    int start = 0;
    int end = 0;
    selection(start, end);
    // More than one selected character is blanked first, and the new one goes to the first
    // editable place from the start of the selection.
    if (end - start > 1) {
        DeleteAtCursor(Qt::Key_Delete);
        selection(start, end);
        ShowCursorAt(NextEditPos(m_editMask, m_displayLength, start));
        selection(start, end);
    }
    const int pos = MaskPosOfDisplay(m_editMask, start);
    if (pos == -1)
        return;
    QChar accepted = c;
    if (!AcceptCharAt(m_editMask, text(), accepted, pos)) {
        // Typing the next literal at a slot jumps over the rest of the segment.
        const MaskCharKind kind = ClassifyMaskChar(m_editMask, pos);
        if (kind == MaskCharKind::RequiredSlot || kind == MaskCharKind::OptionalSlot) {
            const int literal = FindLiteralAfter(m_editMask, pos, c);
            if (literal != -1) {
                // AlignSegmentRight takes the literal's own display offset, one less than the
                // count; the cursor is then shown at the count itself, just past the literal.
                if (DirectivesAt(m_editMask, pos) & dirFillFromRight)
                    AlignSegmentRight(start, DisplayPosCount(m_editMask, literal) - 1);
                m_runStart = -1;
                ShowCursorAt(DisplayPosCount(m_editMask, literal));
            }
        }
        return;
    }
    const int typedAt = start;
    const bool pair = IsLeadUnit(accepted) && !trail.isNull();
    if (pair) {
        // The insert must replace two units for a pair, or the text would grow by one and push the
        // layout along.
        selectBackward(start + 2, start);
        replaceSelection(QString(accepted) + trail);
    } else {
        replaceSelection(QString(accepted));
    }
    // Typing right after the last typed place extends the run. Otherwise a new run begins if this
    // place opens a segment, and none if it lies inside one. In "99.99", typing at 0 and 1 gives
    // the run 0 to 2; typing at 3 then starts another, since 2 holds the literal.
    if (typedAt != m_runEnd || m_runStart < 0)
        m_runStart = typedAt == 0 || IsLiteralAt(m_editMask, typedAt - 1) ? typedAt : -1;
    m_runEnd = typedAt + (pair ? 2 : 1);
    selection(start, end);
    StepForward(start, 0);
}

void TBrevantCustomMaskEdit::AlignTypedSegment()
{
    // The run is cleared before anything else, so a second call, such as leaving the field after
    // Enter, does not shift the digits twice.
    const int runStart = m_runStart;
    m_runStart = -1;
    if (runStart < 0 || !IsMasked())
        return;
    if (!(DirectivesAt(m_editMask, MaskPosOfDisplay(m_editMask, runStart)) & dirFillFromRight))
        return;
    int literal = m_runEnd;
    while (literal < m_displayLength && !IsLiteralAt(m_editMask, literal))
        ++literal;
    // A run that filled its segment, or the last segment, which fills from its start.
    if (literal >= m_displayLength || literal == m_runEnd)
        return;
    // For "1" typed into "!99.99" the run ends at 1 and the literal stands at 2, so the one digit
    // moves a place to the right.
    AlignSegmentRight(m_runEnd, literal);
}

void TBrevantCustomMaskEdit::AlignSegmentRight(int cursor, int literalOffset)
{
    // The segment runs from the literal before the cursor to the one jumped to; what was
    // typed into it so far moves against that literal, so "1." in "!99.99" reads 01.
    int segmentStart = cursor;
    while (segmentStart > 0 && !IsLiteralAt(m_editMask, segmentStart - 1))
        --segmentStart;
    const QString display = text();
    // Keeps the number of blanks computed below from going negative when the cursor is already
    // past the literal.
    if (literalOffset > display.size() || cursor > literalOffset)
        return;
    const QString typed = display.mid(segmentStart, cursor - segmentStart);
    if (typed.isEmpty())
        return; // nothing typed here yet: the digits already there stay
    // The segment keeps its width: for "!99.99" with the cursor at 1 and the literal at 2, it is 2
    // - 0 - 1 = 1 blank and then the digit. Whatever stood between the cursor and the literal is
    // dropped.
    const QString segment =
        QString(literalOffset - segmentStart - typed.size(), m_blankChar) + typed;
    replaceAll(display.left(segmentStart) + segment + display.mid(literalOffset));
}

void TBrevantCustomMaskEdit::CutToClipboard()
{
    if (!IsMasked()) {
        cut();
        return;
    }
    // The copy comes first because blanking replaces the selection. In a read-only field
    // DeleteAtCursor returns at once, and a cut amounts to a copy.
    copy();
    DeleteAtCursor(Qt::Key_Delete);
}

void TBrevantCustomMaskEdit::PasteFromClipboard(QClipboard::Mode mode)
{
    if (!IsMasked()) {
        if (mode == QClipboard::Clipboard)
            paste();
        else if (!isReadOnly())
            insert(QGuiApplication::clipboard()->text(mode));
        return;
    }
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (MaskFillsFromRight(m_editMask)) {
        // Pasted as if typed, so that a point in it aligns the digits before it and digits
        // without one align on leaving, exactly as typing them would.
        TypeText(pasted);
        return;
    }
    int start = 0;
    int end = 0;
    selection(start, end);
    QString display = text();
    // The selected places are blanked in the local copy as well as in the field, and the pasted
    // text is merged into that copy from the start of the selection. The whole text is then
    // replaced, so the literals stay in place.
    BlankRange(m_editMask, display, start, end - start, m_blankChar);
    replaceAll(display);
    const int after =
        MergePastedText(m_editMask, display, pasted, start, m_displayLength, m_blankChar);
    replaceAll(display);
    ShowCursorAt(after);
}

// What the program shows becomes the value that Esc returns to, and a cursor standing on a literal
// moves on to the next editable place.
void TBrevantCustomMaskEdit::TextChangedByProgram()
{
    m_oldValue = text();
    int start = 0;
    int end = 0;
    selection(start, end);
    const int next = NextEditPos(m_editMask, m_displayLength, start);
    if (next != start)
        ShowCursorAt(next);
}

// ---- events -----------------------------------------------------------------------------

bool TBrevantCustomMaskEdit::event(QEvent *e)
{
    // Escape belongs to the field while it can still take back changes; after that it
    // reaches the form's cancel button.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() == Qt::Key_Escape && IsMasked() && isModified()) {
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TBrevantCustomMaskEdit::keyPressEvent(QKeyEvent *e)
{
    if (!IsMasked()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // Input errors are thrown from deep inside the editing code, and the guard keeps them from
    // passing through Qt's event loop.
    const bool ok = platform::guarded([this, e] {
        const int key = e->key();
        const Qt::KeyboardModifiers mods = e->modifiers();
        const bool shift = mods & Qt::ShiftModifier;
        const bool ctrl = mods & Qt::ControlModifier;
        const bool alt = mods & Qt::AltModifier;
        if (key != 0 && !alt) {
            switch (key) {
            case Qt::Key_Left:
            case Qt::Key_Right:
                MoveByArrow(key, mods);
                if (shift || ctrl)
                    QLineEdit::keyPressEvent(e);
                else
                    e->accept();
                return;
            case Qt::Key_Up:
            case Qt::Key_Down:
                e->accept();
                return;
            case Qt::Key_Home:
            case Qt::Key_End:
                MoveToEnd(key, mods);
                e->accept();
                return;
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                // Shift+Delete and Ctrl+Delete fall through to the shortcut tests below, where
                // Shift+Delete may count as Cut; Backspace blanks a place whatever Shift and Ctrl
                // say.
                if (key == Qt::Key_Backspace || (!shift && !ctrl)) {
                    if (CanModify())
                        DeleteAtCursor(key);
                    e->accept();
                    return;
                }
                break;
            default:
                break;
            }
            RefreshCursor();
        }
        // The base edit would change the text itself on these; ours keep the layout.
        if (e->matches(QKeySequence::Cut)) {
            CutToClipboard();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            PasteFromClipboard();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        if (key == Qt::Key_Escape) {
            if (isModified()) {
                TypeChar(QChar(27));
                e->accept();
            } else {
                QLineEdit::keyPressEvent(e); // ignored there: on to the form
            }
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TypeChar(QChar(13));
            // The check passed: the form's default button acts as it would without us.
            e->ignore();
            return;
        }
        const QString typed = e->text();
        if (!typed.isEmpty() && !alt) {
            TypeText(typed);
            e->accept();
            return;
        }
        // The base edit would carry these out on the raw text and break the layout, so they are
        // used up here without effect.
        if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
            e->matches(QKeySequence::DeleteEndOfWord) ||
            e->matches(QKeySequence::DeleteStartOfWord) ||
            e->matches(QKeySequence::DeleteEndOfLine) ||
            e->matches(QKeySequence::DeleteCompleteLine)) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    });
    // After a failure the key is used up here, so that an Enter whose check failed does not go on
    // to press the form's default button.
    if (!ok)
        e->accept();
}

void TBrevantCustomMaskEdit::TypeText(const QString &typed)
{
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        // A pair must reach TypeChar in one call, since each half alone is not a character. Line
        // breaks in a pasted text are dropped as control codes, so they do not act as Enter.
        if (IsLeadUnit(c) && i + 1 < typed.size()) {
            TypeChar(c, typed.at(i + 1));
            ++i;
        } else if (c.category() != QChar::Other_Control) {
            // Control codes from Ctrl chords are never text.
            TypeChar(c);
        }
    }
}

void TBrevantCustomMaskEdit::keyReleaseEvent(QKeyEvent *e)
{
    QLineEdit::keyReleaseEvent(e);
    // The base edit moves the cursor on Ctrl with an arrow and leaves it without a selection; the
    // character under it is selected again on release.
    if (IsMasked() && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) &&
        (e->modifiers() & Qt::ControlModifier))
        RefreshCursor();
}

void TBrevantCustomMaskEdit::inputMethodEvent(QInputMethodEvent *e)
{
    if (!IsMasked()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // Composed text is typed place by place like keys; a composition in progress is not shown.
    const QString typed = e->commitString();
    platform::guarded([this, &typed] { TypeText(typed); });
    e->accept();
}

void TBrevantCustomMaskEdit::focusInEvent(QFocusEvent *e)
{
    platform::guarded([this, e] {
        const Qt::FocusReason reason = e->reason();
        // The first focus of a window that has just been shown enters the field too.
        if (isWindowLevel(reason) && m_entered) {
            QLineEdit::focusInEvent(e);
        } else if (IsMasked() && (m_maskState & stReEntering)) {
            // Forced back after a failed check: the field was never left.
            QLineEdit::focusInEvent(e);
            m_maskState.setFlag(stReEntering, false);
        } else {
            // Taken at each real entry, so Esc goes back to the text found on entering and not to
            // one from an earlier visit.
            if (IsMasked())
                m_oldValue = text();
            QLineEdit::focusInEvent(e);
            if (m_autoSelect && reason != Qt::MouseFocusReason)
                selectAll();
            else if (!m_autoSelect && reason != Qt::MouseFocusReason)
                deselect();
            m_entered = true;
            m_maskState.setFlag(stReEntering, false);
            emit OnEnter();
            setBackground(QColor::fromRgb(FocusColor));
        }
        if (IsMasked())
            RefreshCursor();
    });
}

void TBrevantCustomMaskEdit::focusOutEvent(QFocusEvent *e)
{
    if (isWindowLevel(e->reason()) || !m_entered) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    // When the check throws, the rest is skipped: m_entered stays set, OnExit is not sent and the
    // focus colour remains, which fits the focus being forced back.
    platform::guarded([this, e] {
        if (IsMasked()) {
            AlignTypedSegment();
            CheckEdit(); // a failure raises here: no exit, the focus stays
            RefreshCursor();
        }
        QLineEdit::focusOutEvent(e);
        m_entered = false;
        emit OnExit();
        restoreBackground();
    });
}

void TBrevantCustomMaskEdit::hideEvent(QHideEvent *e)
{
    QLineEdit::hideEvent(e);
    // A window closed by the program takes the field with it, without a check or an exit;
    // the next showing enters it afresh.
    if (!e->spontaneous() && m_entered) {
        m_entered = false;
        restoreBackground();
    }
}

void TBrevantCustomMaskEdit::mousePressEvent(QMouseEvent *e)
{
    // A click may put the cursor anywhere, so the digits typed so far no longer count as a run to
    // align.
    m_runStart = -1;
    QLineEdit::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        m_mouseDownX = int(e->position().x());
}

void TBrevantCustomMaskEdit::mouseReleaseEvent(QMouseEvent *e)
{
    if (IsMasked() && e->button() == Qt::MiddleButton) {
        // The selection paste of X11 goes through the merge like any other.
        if (QGuiApplication::clipboard()->supportsSelection())
            PasteFromClipboard(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !IsMasked())
        return;
    int start = 0;
    int end = 0;
    selection(start, end);
    // The direction of the drag tells which end of the selection moves: pressed at x 10 and
    // released at 50 with 2 to 5 selected, the caret end is 5. Arrow keys with and without Shift
    // start from it.
    const bool draggedRight = m_mouseDownX < int(e->position().x());
    m_caretPos = (end != start && draggedRight) ? end : start;
    RefreshCursor();
}

void TBrevantCustomMaskEdit::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    if (IsMasked()) {
        for (QAction *action : menu->actions()) {
            // The standard actions are recognised by object name, since their captions change with
            // the language. Their own connections are cut first, or the base edit would act on the
            // raw text as well.
            const QString name = action->objectName();
            const auto rewire = [this, action](auto slot) {
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, slot);
            };
            if (name == QLatin1String("edit-cut"))
                rewire([this] { CutToClipboard(); });
            else if (name == QLatin1String("edit-paste"))
                rewire([this] { PasteFromClipboard(); });
            else if (name == QLatin1String("edit-delete"))
                rewire([this] { DeleteAtCursor(Qt::Key_Delete); });
            else if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo"))
                action->setEnabled(false);
        }
    }
    // popup() returns at once, so the menu has to outlive this method and deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- colours ----------------------------------------------------------------------------

void TBrevantCustomMaskEdit::setBackground(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

// The colours are read from the application's palette at this moment, so a changed theme is
// followed. Each group is copied separately because setBackground gave all three the same colour,
// while a disabled field may have its own.
void TBrevantCustomMaskEdit::restoreBackground()
{
    QPalette p = palette();
    const QPalette system = QApplication::palette(this);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, system.color(group, QPalette::Base));
    setPalette(p);
}

} // namespace maskedit
