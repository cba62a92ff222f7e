#pragma once

#include "maskedit/MaskEngine.h"
#include "platform/Error.h"

#include <QClipboard>
#include <QColor>
#include <QLineEdit>

#include <functional>

namespace maskedit {

// A masked field was left, or Enter pressed, with a required place unfilled (or the form's
// validate handler refused the value).
class EDBEditError : public platform::Error
{
public:
    using Error::Error;
};

class TBrevantCustomMaskEdit;

// Value and Valid come in as the display text and the mask check; the handler may change both.
using TValidateEvent =
    std::function<void(TBrevantCustomMaskEdit *Sender, QString &Value, bool &Valid)>;

enum TMaskStateFlag {
    stMasked = 0x1,
    stReEntering = 0x2,
};
Q_DECLARE_FLAGS(TMaskState, TMaskStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMaskState)

// The single-line field of the dialogs. Without a mask it is a plain line edit; with one it
// shows literals and blanks, overwrites one place at a time and checks the value on leaving.
class TBrevantCustomMaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    // Background while the field has the focus: red 184, green 208, blue 208.
    static constexpr QRgb FocusColor = 0xFFB8D0D0;

    explicit TBrevantCustomMaskEdit(QWidget *parent = nullptr);

    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { ChangeMask(mask); }
    // The value: the display text without literals, or with them when the mask saves them.
    QString Text() const;
    void SetText(const QString &value);
    QString DisplayText() const { return text(); }
    // Shows `text` as it is, without mask formatting.
    void SetDisplayText(const QString &text);
    // 0 means unlimited; a masked field always holds DisplayLength places.
    int MaxLength() const;
    void SetMaxLength(int length);

    QChar BlankChar() const { return m_blankChar; }
    int DisplayLength() const { return m_displayLength; }
    bool SaveLiterals() const { return m_saveLiterals; }
    TMaskState MaskState() const { return m_maskState; }
    bool IsMasked() const { return m_maskState & stMasked; }
    int CaretPos() const { return m_caretPos; }
    int MouseDownX() const { return m_mouseDownX; }
    QString OldValue() const { return m_oldValue; }

    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    // Stored with a form; the focus colouring uses the fixed colours and never reads them.
    QColor OnEnterColor() const { return m_onEnterColor; }
    void SetOnEnterColor(const QColor &color) { m_onEnterColor = color; }
    QColor OnExitColor() const { return m_onExitColor; }
    void SetOnExitColor(const QColor &color) { m_onExitColor = color; }

    // The value check, run on Enter and on leaving the field; raises EDBEditError.
    void CheckEdit();
    // Places the cursor at a display offset, the character under it shown selected.
    void ShowCursorAt(int pos);
    void TypeChar(QChar c, QChar trail = QChar());
    // Types each character of `typed`, keeping surrogate pairs together.
    void TypeText(const QString &typed);
    void CutToClipboard();
    void PasteFromClipboard(QClipboard::Mode mode = QClipboard::Clipboard);
    // In a fill-from-right mask, digits typed or pasted from a segment's start and not yet
    // followed by its literal move against that literal, as typing the literal would do
    // ("1" in "!99.99" reads 01.00). Leaving the field and Enter do it; a form that acts
    // on a value without the field being left calls it first.
    void AlignTypedSegment();

    TValidateEvent OnValidate;

signals:
    void OnEnter();
    void OnExit();
    void OnChange();

protected:
    virtual void NotifyValidate(QString &value, bool &valid);
    virtual bool CanModify();
    virtual void RevertEdit();

    void ChangeMask(const QString &mask);

    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void RaiseInputError();
    void RefreshCursor();
    void StepForward(int pos, int inc);
    void StepBack(int pos);
    void MoveByArrow(int key, Qt::KeyboardModifiers shift);
    void MoveToEnd(int key, Qt::KeyboardModifiers shift);
    void DeleteAtCursor(int key);
    void AlignSegmentRight(int cursor, int literalOffset);
    void TextChangedByProgram();

    void selection(int &start, int &end) const;
    void selectBackward(int caret, int anchor);
    void replaceSelection(const QString &with);
    void replaceAll(const QString &with);
    void setBackground(const QColor &color);
    void restoreBackground();

    QString m_editMask;
    QChar m_blankChar = DefaultBlankChar;
    int m_displayLength = 0;
    bool m_saveLiterals = false;
    TMaskState m_maskState;
    int m_caretPos = 0;
    int m_mouseDownX = 0;
    QString m_oldValue;
    QColor m_onEnterColor = QColor(0, 32, 32);
    QColor m_onExitColor;
    bool m_autoSelect = true;
    // Between entering and leaving as the form sees it; a field the focus only passed
    // through on its way back after a failed check has neither.
    bool m_entered = false;
    int m_userEditDepth = 0;
    // The run of places typed one after another from a segment's start (display offsets,
    // end exclusive); -1 when there is none to align.
    int m_runStart = -1;
    int m_runEnd = -1;
};

// The published control.
class TBrevantMaskEdit final : public TBrevantCustomMaskEdit
{
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(QColor OnEnterColor READ OnEnterColor WRITE SetOnEnterColor)
    Q_PROPERTY(QColor OnExitColor READ OnExitColor WRITE SetOnExitColor)
public:
    using TBrevantCustomMaskEdit::TBrevantCustomMaskEdit;
};

} // namespace maskedit
