// The help viewer and the mapping from help file names to installed pages.
#include "HelpViewer.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kestrix::ui {

namespace {

// The test override of the help search folders; while it is empty, HelpSearchPaths gives the
// defaults.
QStringList& PathOverride() {
    static QStringList paths;
    return paths;
}

// The QPointer turns null once the viewer deletes itself on close, so the next ShowHelp builds a
// new viewer.
QPointer<HelpViewer>& Viewer() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// "Vardane.hlp" -> "Vardane"; the book folder is the file's base name.
QString BookName(const QString& helpFile) {
    // Any folder part of the name is dropped, and ".hlp" is removed in any letter case:
    // "docs/PSYCH.HLP" gives "PSYCH". A name without ".hlp" is kept whole.
    QString name = QFileInfo(helpFile).fileName();
    if (name.endsWith(QLatin1String(".hlp"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

} // namespace

// A non-empty override replaces the defaults entirely; it is not searched in addition to them.
QStringList HelpSearchPaths() {
    if (!PathOverride().isEmpty())
        return PathOverride();
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + "/help", QDir::cleanPath(dir + "/../share/kestrix/help")};
}

void SetHelpSearchPaths(const QStringList& paths) {
    PathOverride() = paths;
}

// An empty book name, or one containing "..", gives an empty result, so no path is built from it.
// Any topic of 0 or below opens index.html. For ("Vardane.hlp", 12) each root is tried in order as
// root/Vardane/12.html, and the first that exists as a file is returned, cleaned.
QString HelpPagePath(const QString& helpFile, int topic) {
    const QString book = BookName(helpFile);
    if (book.isEmpty() || book.contains(QLatin1String("..")))
        return {};
    const QString page =
        topic > 0 ? QString::number(topic) + ".html" : QStringLiteral("index.html");
    for (const QString& root : HelpSearchPaths()) {
        const QString path = root + "/" + book + "/" + page;
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    return {};
}

// Back and Forward start disabled and then follow the browser's history availability. The
// accessible name is updated to the page's title each time the source changes.
HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    setObjectName("HelpViewer");
    setWindowTitle(tr("Kestrix Help"));
    browser_->setObjectName("helpBrowser");
    browser_->setOpenExternalLinks(true);
    // A screen reader calls the page by its title.
    browser_->setAccessibleName(tr("Help page"));
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        browser_->setAccessibleName(title.isEmpty() ? tr("Help page")
                                                    : tr("Help page: %1").arg(title));
    });

    auto* contents = new QPushButton(tr("&Contents"));
    auto* back = new QPushButton(tr("&Back"));
    auto* forward = new QPushButton(tr("&Forward"));
    auto* close = new QPushButton(tr("Close"));
    back->setEnabled(false);
    forward->setEnabled(false);
    // Contents goes through Open with topic 0, so Topic() reports 0 afterwards.
    connect(contents, &QPushButton::clicked, this, [this] { Open(helpFile_, 0); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(640, 520);
}

// The request is recorded even when no page is found. Contents and HelpFile() then refer to what
// was asked for, and the note lists every search root, HTML-escaped.
void HelpViewer::Open(const QString& helpFile, int topic) {
    helpFile_ = helpFile;
    topic_ = topic;
    const QString path = HelpPagePath(helpFile, topic);
    if (path.isEmpty()) {
        const QString what = topic > 0
                                 ? tr("topic %1 of the help file \"%2\"").arg(topic).arg(helpFile)
                                 : tr("the help file \"%1\"").arg(helpFile);
        QString places;
        for (const QString& root : HelpSearchPaths())
            places += "<li>" + root.toHtmlEscaped() + "</li>";
        browser_->setHtml(tr("<h3>Help not found</h3><p>The help viewer cannot find %1.</p>"
                             "<p>Looked in:</p><ul>%2</ul>")
                              .arg(what.toHtmlEscaped(), places));
        return;
    }
    // The browser's search path is set to the page's own folder so that the page's relative links
    // and images resolve there.
    browser_->setSearchPaths({QFileInfo(path).absolutePath()});
    browser_->setSource(QUrl::fromLocalFile(path));
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The viewer is placed only when it is first built; later requests reuse it where the user left
// it. The active window is read before the viewer is shown, so it is still the window the help was
// asked from.
void ShowHelp(const QString& helpFile, int topic) {
    QPointer<HelpViewer>& viewer = Viewer();
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        // Wholly on the screen of the window it was asked from.
        const QWidget* from = QApplication::activeWindow();
        FitOnScreen(*viewer, from ? from->screen() : QGuiApplication::primaryScreen());
        if (from)
            PlaceOver(*viewer, *from);
    }
    viewer->Open(helpFile, topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// Null once the viewer has been deleted; this does not show whether a live viewer is on screen.
HelpViewer* OpenHelpViewer() {
    return Viewer().data();
}

// After this call Viewer() is null, so OpenHelpViewer returns null and a later ShowHelp builds a
// new viewer.
void CloseHelp() {
    if (HelpViewer* viewer = Viewer().data()) {
        viewer->close();
        delete Viewer().data(); // WA_DeleteOnClose defers; end it now
    }
}

} // namespace kestrix::ui
