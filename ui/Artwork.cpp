// Rendering the compiled-in SVG pictures.
#include "Artwork.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

// Draws the compiled-in SVG pictures into pixmaps and icons at a given pixel ratio. Artwork and
// ArtworkIcon first call InitArtwork, which registers the resource bundle once through a
// function-local static, so that the ":/images/<name>.svg" paths resolve. Artwork renders the
// picture once into a transparent pixmap of size × ratio device pixels. ArtworkIcon instead gives
// Qt an engine that builds a new renderer and draws the SVG each time the icon is painted or asked
// for a pixmap.
static void InitKestrixResources() {
    Q_INIT_RESOURCE(kestrix);
}

namespace kestrix::ui {

namespace {

// The resource path of a picture: the name "kestrix" gives ":/images/kestrix.svg".
QString ArtworkPath(const QString& name) {
    return QStringLiteral(":/images/%1.svg").arg(name);
}

// Renders the picture for each size and pixel ratio an icon is asked for.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString name) : name_(std::move(name)) {}

    // Draws straight into rect, and a disabled icon at 40% opacity; the state is ignored. save and
    // restore keep the opacity from carrying over to the caller's painter.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer renderer(ArtworkPath(name_));
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, rect);
        painter->restore();
    }

    // A pixmap at ratio 1, made the same way as scaledPixmap makes it.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels already; scale is the pixel ratio they are for.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // The braces end the painter before the pixmap's ratio is set and the pixmap is
            // returned.
            paint(&painter, pixmap.rect(), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // The sizes a window manager or a task bar is given the icon in.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32),
                QSize(48, 48), QSize(64, 64), QSize(128, 128)};
    }

    // A copy carries only the name, because each paint builds its own renderer.
    QIconEngine* clone() const override { return new SvgIconEngine(name_); }
    QString key() const override { return QStringLiteral("KestrixSvg"); }

private:
    QString name_;
};

} // namespace

void InitArtwork() {
    // The static's initializer runs once per program, so the resources are registered once however
    // often this is called; the comma operator turns the void call into a bool.
    static const bool done = (InitKestrixResources(), true);
    (void)done;
}

QPixmap Artwork(const QString& name, QSize size, qreal ratio) {
    InitArtwork();
    // A ratio of 0 or less takes the application's ratio, or 1 when no QGuiApplication exists.
    if (ratio <= 0)
        ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Rounded up so that no device pixel is cut off: 15×15 at ratio 1.25 gives 18.75, so 19×19.
    QPixmap pixmap(
        QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))));
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(ArtworkPath(name));
    // An unknown name or an unreadable picture leaves the pixmap transparent instead of failing.
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    // With the ratio set, Qt shows the 19-pixel pixmap at 15 logical pixels without scaling it.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon ArtworkIcon(const QString& name) {
    InitArtwork();
    return QIcon(new SvgIconEngine(name));
}

QIcon ProgramIcon() {
    return ArtworkIcon(QStringLiteral("kestrix"));
}

} // namespace kestrix::ui
