#pragma once

#include "desktop/ControlSupport.h"
#include "platform/Component.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class QPainter;
class QPalette;

enum class TFrameStyle { fsRegular, fsIndent, fsExplorer, fsNone, fsLight, fsDark, fsMono };
enum class TTextAlign {
    ttaTopLeft,
    ttaTop,
    ttaTopRight,
    ttaRight,
    ttaBottomRight,
    ttaBottom,
    ttaBottomLeft,
    ttaLeft,
    ttaCenter
};

namespace desktop {

QString frameStyleName(TFrameStyle style);
QString textAlignName(TTextAlign align);

} // namespace desktop

// A desktop icon: glyph and caption painted over the parent's surface, which shows
// through wherever the control draws nothing.
class TTransparentButton final : public QWidget, public platform::Component
{
    Q_OBJECT
public:
    explicit TTransparentButton(QWidget *parent = nullptr);
    ~TTransparentButton() override;

    QString className() const override { return QStringLiteral("TTransparentButton"); }
    const platform::PropertyTable &publishedProperties() const override;

    bool AutoGray() const { return m_autoGray; }
    void setAutoGray(bool on);
    quint32 BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(quint32 width);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool Down() const { return m_down; }
    void setDown(bool down);
    TFrameStyle FrameStyle() const { return m_frameStyle; }
    void setFrameStyle(TFrameStyle style);
    const QImage &Glyph() const { return m_glyph; }
    void setGlyph(const QImage &glyph);
    // The glyph as a bitmap file, as stored desktops carry it; empty without a glyph.
    QByteArray GlyphData() const;
    // False, glyph unchanged, when `bitmapFile` is not a Windows bitmap.
    bool setGlyphData(const QByteArray &bitmapFile);
    bool loadGlyphFromFile(const QString &nativeFile);
    int NumGlyphs() const { return m_numGlyphs; }
    // 1 to 4; other values are refused.
    void setNumGlyphs(int count);
    bool ShowPressed() const { return m_showPressed; }
    void setShowPressed(bool on);
    int Spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    TTextAlign TextAlign() const { return m_textAlign; }
    void setTextAlign(TTextAlign align);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool Movable() const { return m_movable; }
    void setMovable(bool on);

    // Not owned; set by the main window on every module change.
    QPointer<QMenu> PopupMenu;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    void Click();
    // Shows `icons` as show() on each would, with one restacking for all of them: each
    // would put itself under the lowest sibling that has a window of its own.
    static void showTogether(const QList<TTransparentButton *> &icons);
    // Opens PopupMenu as a right press in the middle of the icon would.
    void openPopupMenu();
    // The accelerator of Caption: clicks and returns true when `key` is it.
    bool DialogChar(QChar key);

    // What paint draws from: the image list (cells, then the gray and the disabled
    // picture, each with its bottom-left colour transparent) and the derived pictures.
    const QList<QImage> &images() const { return m_images; }
    const QImage &grayPicture() const { return m_grayPicture; }
    const QImage &disabledPicture() const { return m_disabledPicture; }
    bool pressedLook() const { return m_pressedLook; }
    bool hovered() const { return m_hover; }

    // What an enabled icon at rest shows of `glyph`: the first cell of the strip, as a new
    // button would cut it, with its bottom-left colour transparent.
    static QImage drawnGlyph(const QImage &glyph);
    // The gray and embossed pictures exactly as the glyph's first cell gets them.
    static QImage grayed(const QImage &picture);
    static QImage embossed(const QImage &picture, const QPalette &palette);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void paintFocusFrame();
    void GlyphChanged();
    void BuildImages();
    void leftPress(const QPoint &at, Qt::KeyboardModifiers shift);
    void rightPress(const QPoint &globalAt);
    void paintFrame(QPainter &painter);
    void paintGlyph(QPainter &painter, const QRect &glyphRect);
    const QList<QImage> &imagesAt(qreal ratio);
    void paintCaption(QPainter &painter, const QRect &glyphRect);
    void changed(); // schedules a repaint
    void regrabAccelerator();
    void stayBelowWindowedSiblings();

    bool m_tracking = false;
    TTextAlign m_textAlign = TTextAlign::ttaBottom;
    QString m_caption;
    bool m_autoGray = true;
    bool m_transparent = true;
    bool m_pressed = false;
    bool m_showPressed = false;
    int m_spacing = 2;
    QImage m_glyph;
    QByteArray m_glyphData;            // the file the glyph came from, when it came from one
    mutable QByteArray m_encodedGlyph; // GlyphData() of a glyph that came from no file
    QImage m_grayPicture;
    QImage m_disabledPicture;
    bool m_pressedLook = false;
    quint32 m_borderWidth = 1;
    quint8 m_numGlyphs = 1;
    QList<QImage> m_images;
    // m_images for the pixel ratio last painted at, when above 1.
    QList<QImage> m_ratioImages;
    qreal m_imagesRatio = 1.0;
    TFrameStyle m_frameStyle = TFrameStyle::fsRegular;
    bool m_hover = false;
    bool m_wordWrap = true;
    bool m_down = false;
    bool m_movable = true;
    int m_pressY = 0;
    int m_pressX = 0;
    bool m_clickArmed = false;
    int m_acceleratorId = 0;
};
