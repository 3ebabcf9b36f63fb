// Painting and exporting the chart: real fonts keep the labels apart, the
// picture carries the curves and states, and the PNG and SVG files are valid.
#include "ChartPainter.h"
#include "../HeadlessQt.h"
#include "../HostileFiles.h"
#include "ChartTestCase.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrix::chart {
namespace {

using testing::ChartTestCase;
using testing::kCondensationCase;

// State labels measured with the fonts they are painted in stay apart.
TEST(ChartPainter, LabelsMeasuredWithRealFontsDoNotOverlap) {
    const testing::Typed startUp;
    for (const testing::Typed* typed : {&startUp, &kCondensationCase}) {
        ChartTestCase tc(*typed);
        // A 900 by 600 rectangle, the same size the painting test uses, so both tests see the same
        // label placement.
        const ChartLayout L = LayoutForRect(QRectF(0, 0, 900, 600), ModelFromCase(tc.Case()));
        // The pairwise checks below are written for exactly four state marks, so a different count
        // stops this case at once.
        ASSERT_EQ(L.marks.size(), 4u);
        // Starting j after i compares each unordered pair once and never a box with itself: four
        // marks give six pairs.
        for (std::size_t i = 0; i < L.marks.size(); ++i) {
            for (std::size_t j = i + 1; j < L.marks.size(); ++j) {
                EXPECT_FALSE(L.marks[i].label.box.Intersects(L.marks[j].label.box))
                    << L.marks[i].label.text << " / " << L.marks[j].label.text;
            }
        }
        // Each state label is also checked against every relative-humidity curve label; curves
        // whose optional label is empty are skipped.
        for (const StateMark& mk : L.marks) {
            for (const Curve& c : L.rhCurves) {
                if (c.label) {
                    EXPECT_FALSE(mk.label.box.Intersects(c.label->box)) << mk.label.text;
                }
            }
        }
    }
}

// Looks at a 5 by 5 block of device pixels around the logical point. At a pixel ratio of 2 that
// reaches one logical pixel either side: (100.3, 50.7) maps to device (200, 101) after truncation,
// so columns 198 to 202 and rows 99 to 103 are checked.
bool Inked(const QImage& image, QPointF p) {
    // Any pixel within one logical pixel that is clearly not white.
    const qreal dpr = image.devicePixelRatio();
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = image.pixelColor(int(p.x() * dpr) + dx, int(p.y() * dpr) + dy);
            // Lightness runs from 0 to 255 and white is 255, so only faint anti-aliased edges
            // above 200 fail to count as ink.
            if (c.lightness() < 200)
                return true;
        }
    return false;
}

// At twice the pixel density the picture shows the saturation curve and the
// state markers where the layout put them.
TEST(ChartPainter, PaintsCurvesAndStatesWhereTheLayoutPutsThem) {
    ChartTestCase tc(kCondensationCase);
    const ChartModel m = ModelFromCase(tc.Case());
    // 1800 by 1200 device pixels at ratio 2 is 900 by 600 logical pixels, the rectangle given to
    // DrawChart and LayoutForRect, so layout coordinates land on the painted pixels.
    QImage image(1800, 1200, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // Filled white first so that Inked reads every spot the chart leaves unpainted as blank.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawChart(p, QRectF(0, 0, 900, 600), m);
    }
    // The layout is computed again from the same rectangle and model; the checks hold only if
    // DrawChart puts things where LayoutForRect says.
    const ChartLayout L = LayoutForRect(QRectF(0, 0, 900, 600), m);
    const auto& sat = L.saturation.points;
    // More than ten points keeps the three sampled indexes apart and inside the curve: with 12
    // points they are 3, 6 and 9.
    ASSERT_GT(sat.size(), 10u);
    for (std::size_t i : {sat.size() / 4, sat.size() / 2, 3 * sat.size() / 4})
        EXPECT_TRUE(Inked(image, {sat[i].x, sat[i].y})) << "saturation point " << i;
    for (const StateMark& mk : L.marks)
        EXPECT_TRUE(Inked(image, {mk.at.x, mk.at.y})) << mk.label.text;
    // A spot just inside the plot's left edge, away from curves and marks in this case, must show
    // no ink, so a chart filled with colour cannot pass.
    EXPECT_FALSE(Inked(image, {L.map.Plot().left + 3, L.map.Plot().bottom() - 80}))
        << "empty chart area stays white";
}

TEST(ChartExport, WritesValidPngAndSvg) {
    // No typed fields, so this is the start-up case as calculated when the form loads.
    ChartTestCase tc;
    const ChartModel m = ModelFromCase(tc.Case());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;

    const QString png = dir.filePath("chart.png");
    ASSERT_TRUE(ExportChartPng(png, m, &error)) << error.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(png, "PNG"));
    // The PNG has twice the export size in each dimension, while the SVG view box below stays at
    // the export size in logical units.
    EXPECT_EQ(image.size(), kExportSize * 2);

    const QString svg = dir.filePath("chart.svg");
    ASSERT_TRUE(ExportChartSvg(svg, m, &error)) << error.toStdString();
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(kExportSize)));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // The label must be present as literal text in the SVG bytes.
    EXPECT_TRUE(text.contains("Supply Air"));

    // The suffix chooses the format.
    const QString chosen = dir.filePath("by-suffix.SVG");
    // The path here has only the upper-case suffix to tell the format, and the result must be a
    // valid SVG.
    ASSERT_TRUE(ExportChart(chosen, m, &error));
    EXPECT_TRUE(QSvgRenderer(chosen).isValid());
}

TEST(ChartExport, UnwritablePathFailsWithAMessage) {
    ChartTestCase tc;
    const ChartModel m = ModelFromCase(tc.Case());
    QTemporaryDir dir;
    QString error;
    // The temporary folder exists but the subfolder never does, so neither export can create its
    // file.
    const QString missingDir = dir.filePath("no-such-folder/chart.png");
    EXPECT_FALSE(ExportChartPng(missingDir, m, &error));
    // The PNG error must name the full path; for SVG the test asks only for a non-empty message.
    EXPECT_TRUE(error.contains(missingDir)) << error.toStdString();
    error.clear();
    EXPECT_FALSE(ExportChartSvg(dir.filePath("no-such-folder/chart.svg"), m, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ChartExport, ReplacesOnlyARegularWritableFile) {
    ChartTestCase tc;
    const ChartModel m = ModelFromCase(tc.Case());
    for (const char* format : {"png", "svg"}) {
        SCOPED_TRACE(format);
        // A new folder for each format, so the PNG pass leaves nothing behind for the SVG pass.
        kestrix::testing::HostileFolder folder;
        const auto targets = folder.Targets(format);
        // Taken before any export, then compared after the loop: a failed export may not alter,
        // create or remove anything in the folder.
        const std::string before = folder.Snapshot();
        for (const kestrix::testing::HostileTarget& target : targets) {
            SCOPED_TRACE(target.name);
            QString error;
            EXPECT_FALSE(ExportChart(QString::fromStdString(target.path), m, &error));
            EXPECT_TRUE(error.contains(QString::fromStdString(target.path))) << error.toStdString();
            // The message must also contain the phrase the folder gives for that target.
            EXPECT_TRUE(error.contains(QString::fromUtf8(target.says))) << error.toStdString();
        }
        EXPECT_EQ(folder.Snapshot(), before);

        // Writing through a symbolic link to a regular file must succeed; the link remains a link
        // and the file it points to receives the chart.
        const std::string link = folder.LinkToRegularFile(format);
        QString error;
        ASSERT_TRUE(ExportChart(QString::fromStdString(link), m, &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo(QString::fromStdString(link)).isSymLink());
        // More than 100 bytes shows that a picture was written into the real file, not just an
        // empty one.
        EXPECT_GT(
            QFileInfo(QString::fromStdString(folder.Path(std::string("real.") + format))).size(),
            100);
    }
}

} // namespace
} // namespace kestrix::chart

int main(int argc, char** argv) {
    // Called before the application object is built; the QGuiApplication is needed for the font
    // measuring and painting the tests do.
    kestrix::test::PrepareHeadlessQt();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
