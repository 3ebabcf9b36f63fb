// The main window's controls, menus, toolbar and status bar. Positions and
// sizes are the window's design values in twips.
#include "frmRotor.h"

#include "AccessibleNames.h"
#include "AccessibleNamesWidgets.h"
#include "AccessibleRoles.h"
#include "AnalysisTexts.h"
#include "Artwork.h"
#include "Catalogue.h"
#include "ChartModel.h"
#include "HelpViewer.h"
#include "ProductInfo.h"
#include "ProjectTexts.h"
#include "Seams.h"
#include "Style.h"
#include "Texts.h"
#include "Twips.h"
#include "WindowPlacement.h"
#include "frmChart.h"
#include "report/SitePressure.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kestrix::ui {

namespace {

const QColor kStaleYellow(255, 255, 0);
const QColor kWarningRed(255, 0, 0);

// The tooltip the table of controls gives an input field.
QString InputToolTip(kestrix::Control field) {
    const InputField* input = FindInputField(field);
    return input ? QString::fromUtf8(input->toolTip) : QString();
}

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
                  const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    // No background of its own: a label shows the frame or window it is on.
    return label;
}

// A label that shows a number: right-aligned, empty until the first display.
QLabel* MakeValueLabel(QWidget* parent, const QString& name, QRect geometry) {
    QLabel* label = MakeLabel(parent, name, geometry, QString(), SansFont(8.25),
                              Qt::AlignRight | Qt::AlignVCenter);
    label->setProperty("designFont", label->font());
    return label;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, QRect geometry,
                     const QString& toolTip = {}) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    // Drawn with the metric twin of the designed face: the desktop's default
    // sans is wider, and a five-digit entry would not fit the narrow fields.
    field->setFont(ArialFont(8.25));
    field->setToolTip(toolTip);
    // The fields are narrow: the text may use half the style's inner padding,
    // and keeps a pixel clear of the border.
    field->setTextMargins(-1, 0, -1, 0);
    SetBackColour(field, WindowBackColour());
    return field;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
                     const QFont& font) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFont(font);
    SetBackColour(frame, WindowBackColour());
    return frame;
}

// A frame without border or caption: only a background for its controls.
QWidget* MakePlainFrame(QWidget* parent, const QString& name, QRect geometry) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    SetBackColour(frame, WindowBackColour());
    return frame;
}

// A command button whose caption wraps onto more lines when it is wider than
// the button, as the calculator's tall buttons need. text() keeps the caption
// as designed, spaces included.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        const QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text().simplified());
    }
};

QPushButton* MakeButton(QPushButton* button, QWidget* parent, const QString& name, QRect geometry,
                        const QFont& font, const QString& toolTip = {}) {
    button->setParent(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(font);
    button->setToolTip(toolTip);
    // Enter on a focused button presses it, as on the desktops users know.
    button->setAutoDefault(true);
    return button;
}

QLabel* MakePicture(QWidget* parent, const QString& name, QRect geometry, const QString& art) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(geometry);
    picture->setPixmap(Artwork(art, geometry.size()));
    return picture;
}

// An air-state picture: a press of a mouse button or of Enter, Space or the
// menu key on it shows its stream's popup. It takes the focus from the Tab
// key and shows it with the style's focus rectangle.
class AirStatePicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

// Shortens a list to the whole rows that fit its designed height, so that no
// row shows cut in half.
void ShowWholeRows(QListWidget* list) {
    list->ensurePolished(); // the style's frame and row height
    list->addItem(QStringLiteral("RW"));
    const int row = list->sizeHintForRow(0);
    list->clear();
    const int frame = 2 * list->frameWidth();
    if (row <= 0 || list->height() - frame < row)
        return;
    const int rows = (list->height() - frame) / row;
    list->resize(list->width(), rows * row + frame);
}

// A caption beside a field or a value: the control's accessible name carries
// it, so a screen reader does not read it on its own.
QLabel* MakeCaption(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
                    const QFont& font) {
    QLabel* label = MakeLabel(parent, name, geometry, caption, font);
    MarkCaptionForSight(*label);
    return label;
}

// The unit labels of a stream frame, named as control-array members.
void MakeUnitLabel(QWidget* frame, const char* array, int index, QRect geometry,
                   const QString& caption) {
    MakeCaption(frame, Indexed(array, index), geometry, caption, ArialFont(8.25));
}

// A rectangle in twips, as the window's design gives it.
struct TwipBox {
    int left, top, width, height;
};

QRect TwipRect(const TwipBox& b) {
    return kestrix::ui::TwipRect(b.left, b.top, b.width, b.height);
}

// One line of a stream's frame: the volume, the dry bulb or the moisture, as
// a field the user types into or a value the window shows, and where its unit
// label stands.
struct StreamLine {
    kestrix::Control control;
    bool field;
    TwipBox box;
    TwipBox unitBox;
};

// The unit labels of the three lines, control arrays indexed by the frame.
struct StreamUnit {
    const char* array;
    const char* caption;
};
const StreamUnit kStreamUnits[] = {{"lblscfm", "scfm"}, {"lblFDB", "°F DB"}, {"lblGrlb", "gr/lb"}};

// The four air streams' frames (Frame1 by index) and their air-state pictures.
// The unit labels reach 45 twips further right than designed, to the frame's
// inner edge, so that " °C DB" is never cut off.
struct StreamFrame {
    int index;
    const char* caption;
    TwipBox box;
    std::array<StreamLine, 3> lines;
    int picture;
    TwipBox pictureBox;
    const char* art;
    const char* menuCaption; // its entry in View > Air State Details
};

const StreamFrame kStreamFrames[] = {
    {3,
     "Exit Air",
     {240, 1080, 1815, 1095},
     {{{ctl::lblVea, false, {120, 240, 975, 255}, {1200, 240, 540, 255}},
       {ctl::lblTea, false, {480, 480, 615, 255}, {1200, 480, 540, 255}},
       {ctl::lblWea, false, {480, 720, 615, 255}, {1200, 720, 540, 255}}}},
     3,
     {120, 600, 300, 300},
     "air-exhaust",
     "&Exhaust Air"},
    {1,
     "Return/Mixed Air",
     {6240, 960, 1815, 1440},
     {{{ctl::txtVra, true, {120, 240, 975, 315}, {1200, 240, 540, 255}},
       {ctl::txtTra, true, {480, 600, 615, 315}, {1215, 630, 540, 255}},
       {ctl::txtWra, true, {480, 960, 615, 315}, {1215, 960, 540, 255}}}},
     2,
     {120, 840, 300, 300},
     "air-return",
     "&Return/Mixed Air"},
    {0,
     "Off Coil Air",
     {240, 2520, 1815, 1320},
     {{{ctl::lblVoa, false, {120, 240, 975, 255}, {1200, 240, 540, 255}},
       {ctl::txtToa, true, {600, 540, 495, 285}, {1185, 600, 540, 255}},
       {ctl::txtWoa, true, {600, 900, 495, 285}, {1200, 960, 540, 255}}}},
     0,
     {120, 720, 300, 300},
     "air-offcoil",
     "&Off-Coil Air"},
    {2,
     "Supply Air",
     {6240, 4320, 1815, 1215},
     {{{ctl::txtVsa, true, {120, 240, 975, 315}, {1200, 270, 540, 255}},
       {ctl::lblTsa, false, {480, 600, 615, 255}, {1200, 585, 540, 255}},
       {ctl::lblWsa, false, {480, 840, 615, 255}, {1200, 840, 540, 255}}}},
     1,
     {120, 720, 300, 300},
     "air-supply",
     "&Supply Air"},
};

// The air-state pictures in the order the window is read: off-coil,
// return/mixed, supply and exhaust air.
constexpr int kPicturesInReadingOrder[] = {0, 2, 1, 3};

const StreamFrame& StreamOfPicture(int picture) {
    for (const StreamFrame& stream : kStreamFrames)
        if (stream.picture == picture)
            return stream;
    throw std::logic_error("no air-state picture " + std::to_string(picture));
}

// What the air-state popup lists now, "caption value" per row, or empty while
// no popup is shown. The popup is the component's own window; its labels
// stand in caption, value order.
QString ShownAirState() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QLatin1String("frmOutput") || !window->isVisible())
            continue;
        QStringList rows;
        const QList<QLabel*> labels =
            window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i + 1 < labels.size(); i += 2)
            rows << labels[i]->text().simplified() + ' ' + labels[i + 1]->text().simplified();
        return rows.join(QStringLiteral(", "));
    }
    return {};
}

} // namespace

frmRotor::frmRotor(hygrovex::_clsHygrovex& component, std::function<void()> releaseComponent,
                   QWidget* parent)
    : QMainWindow(parent), port_(std::make_unique<WidgetPort>(*this, [this] { OnResultsShown(); })),
      component_(component), releaseComponent_(std::move(releaseComponent)),
      catalogueDir_(DefaultCatalogueDir()) {
    setObjectName("frmRotor");
    // The program's windows and boxes as a screen reader should know them.
    InstallAccessibleRoles();
    InitArtwork();
    BuildControls();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    SetTabOrder();
    // The window opens at its designed size; the user may resize it. The
    // controls keep their designed places: a larger window gives room to the
    // right and below, a smaller one (or one taller than the screen) scrolls.
    resize(sizeHint());
    setContextMenuPolicy(Qt::NoContextMenu);

    form_ = std::make_unique<RotorForm>(*port_, component_);

    // The accessible names follow the texts once a step has written them all.
    namesTimer_ = new QTimer(this);
    namesTimer_->setObjectName("accessibleNames");
    namesTimer_->setSingleShot(true);
    namesTimer_->setInterval(0);
    connect(namesTimer_, &QTimer::timeout, this, &frmRotor::UpdateAccessibleNames);
    port_->OnTextsWritten([this] {
        if (!namesTimer_->isActive())
            namesTimer_->start();
    });
    UpdateAccessibleNames();
}

frmRotor::~frmRotor() {
    // Nothing the widgets report while they are torn down reaches the logic.
    unloaded_ = true;
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // Helpers the parts attached to the window (the moisture calculator) work
    // on the window logic: they go before it.
    for (QObject* child : findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWidgetType() && !qobject_cast<QLayout*>(child))
            delete child;
    }
    const bool released = releaseComponent_ == nullptr || componentReleased_;
    form_.reset();
    if (!released)
        releaseComponent_();
}

QString frmRotor::DefaultCatalogueDir() {
    return QString::fromStdString(
        kestrix::DefaultCatalogueDir(QCoreApplication::applicationDirPath().toStdString()));
}

// ---------------------------------------------------------------------------
// Controls

namespace {

// The client area in a scroll area without a frame, placed at the top left.
// Its size hint is the client's whole designed size, so the window opens
// at that size rather than at a scroll area's usual small one.
class ClientArea : public QScrollArea {
public:
    explicit ClientArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Tab goes to the controls, which scroll into view as they take the
        // focus; the area itself takes none.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        return widget() ? widget()->size() : QScrollArea::sizeHint();
    }
};

} // namespace

void frmRotor::BuildControls() {
    auto* area = new ClientArea(this);
    area->setObjectName("clientArea");
    client_ = new QWidget;
    client_->setObjectName("client");
    // The designed client area is 10080 twips wide, yet the moisture
    // calculator's frame reaches to 10095: the area is widened to hold it
    // with the margin it keeps inside (120 twips), so its right edge shows.
    client_->setFixedSize(TwipSize(8280 + 1815 + 120, 6030));
    SetBackColour(client_, WindowBackColour());
    area->setWidget(client_);
    SetBackColour(area->viewport(), WindowBackColour());
    setCentralWidget(area);
    QWidget* w = client_;

    // The rotor schematic lies under everything that is placed over it.
    MakePicture(w, "picRotor", TwipRect(240, 1680, 6015, 3495), "rotor");

    MakeLabel(w, "lblTitle", TwipRect(1680, 480, 5295, 255), "Project Title",
              ArialFont(9.75, true));
    QLabel* logo = MakePicture(w, "Picture1(1)", TwipRect(6480, 480, 1695, 495), "logo");
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(Artwork("logo", QSize(108, 31)));
    logo->hide();

    QLabel* frost = MakeLabel(w, "lblFrost", TwipRect(2280, 960, 1215, 255), text::kFrostWarning,
                              ArialFont(8.25, true));
    SetTextColour(frost, kWarningRed);
    QLabel* weaCondensed = MakeLabel(w, "lblWeaCondensed", TwipRect(2280, 1200, 975, 255),
                                     "Condensed", ArialFont(8.25));
    SetTextColour(weaCondensed, kWarningRed);
    QLabel* condensate = MakeLabel(w, "lblCondensate", TwipRect(2280, 1440, 975, 255), "Condensate",
                                   ArialFont(8.25));
    SetTextColour(condensate, kWarningRed);

    const QFont frameFont = ArialFont(8.25, true);

    for (const StreamFrame& stream : kStreamFrames) {
        QGroupBox* frame = MakeFrame(w, Indexed("Frame1", stream.index), TwipRect(stream.box),
                                     stream.caption, frameFont);
        for (std::size_t i = 0; i < stream.lines.size(); ++i) {
            const StreamLine& line = stream.lines[i];
            const QString name = QString::fromStdString(line.control.NameString());
            if (line.field)
                MakeField(frame, name, TwipRect(line.box), InputToolTip(line.control));
            else
                MakeValueLabel(frame, name, TwipRect(line.box));
            MakeUnitLabel(frame, kStreamUnits[i].array, stream.index, TwipRect(line.unitBox),
                          QString::fromUtf8(kStreamUnits[i].caption));
        }
        auto* picture = new AirStatePicture(frame);
        picture->setObjectName(Indexed("imgDetails", stream.picture));
        picture->setGeometry(TwipRect(stream.pictureBox));
        picture->setPixmap(Artwork(stream.art, picture->size()));
    }

    // Elevation.
    QGroupBox* elev =
        MakeFrame(w, "fmeElev", TwipRect(6240, 2400, 1785, 615), QString(), frameFont);
    MakeCaption(elev, "Label3", TwipRect(120, 240, 735, 255), "Elevation", ArialFont(8.25));
    MakeField(elev, "txtElev", TwipRect(840, 195, 720, 315), InputToolTip(ctl::txtElev));
    MakeCaption(elev, "lblElev", TwipRect(1560, 240, 195, 255), "ft.", ArialFont(8.25));

    // Heat transfer.
    QGroupBox* heat =
        MakeFrame(w, "fmeHeat", TwipRect(6240, 3120, 1815, 1095), "Heat Transfer BTU/h", frameFont);
    // As wide as "Latent" and "Total": the designed 615 twips cut "Sensible" off.
    MakeCaption(heat, "Label4", TwipRect(120, 240, 735, 255), "Sensible", ArialFont(8.25));
    MakeValueLabel(heat, "lblHeatS", TwipRect(840, 240, 855, 255));
    MakeCaption(heat, "Label5", TwipRect(120, 480, 735, 255), "Latent", ArialFont(8.25));
    MakeValueLabel(heat, "lblHeatL", TwipRect(840, 480, 855, 255));
    MakeCaption(heat, "Label6", TwipRect(120, 720, 855, 255), "Total", ArialFont(8.25));
    MakeValueLabel(heat, "lblHeatT", TwipRect(720, 720, 975, 255));

    // The two rotor sides, over the schematic.
    QWidget* exhaustSide = MakePlainFrame(w, "Frame3(1)", TwipRect(3480, 840, 1695, 735));
    MakeValueLabel(exhaustSide, "lblVelE", TwipRect(0, 0, 495, 255));
    MakeUnitLabel(exhaustSide, "lblFPM", 1, TwipRect(600, 0, 495, 255), "afpm");
    MakeValueLabel(exhaustSide, "lblDPr", TwipRect(0, 240, 495, 255));
    MakeUnitLabel(exhaustSide, "lblInWC", 1, TwipRect(600, 240, 495, 255), "in. WC");
    QWidget* supplySide = MakePlainFrame(w, "Frame3(0)", TwipRect(3960, 4320, 1575, 855));
    MakeValueLabel(supplySide, "lblVels", TwipRect(0, 120, 495, 255));
    MakeUnitLabel(supplySide, "lblFPM", 0, TwipRect(600, 120, 495, 255), "afpm");
    MakeValueLabel(supplySide, "lblDPs", TwipRect(0, 360, 495, 255));
    MakeUnitLabel(supplySide, "lblInWC", 0, TwipRect(600, 360, 855, 255), "in. WC");
    MakeValueLabel(supplySide, "lbldWh", TwipRect(0, 600, 495, 255));
    MakeCaption(supplySide, "lbllbh", TwipRect(600, 600, 855, 255), "lb H2O/h", ArialFont(8.25));

    cmdCalc_ = MakeButton(new QPushButton("&Calc"), w, "CmdCalc", TwipRect(3720, 3960, 615, 375),
                          ArialFont(8.25, true), "Press Calc Button or <Return> to Calculate");
    cmdCalc_->setDefault(true);
    connect(cmdCalc_, &QPushButton::clicked, this, &frmRotor::CmdCalc_Click);

    QLabel* wsaCondensed = MakeLabel(w, "lblWsaCondensed", TwipRect(4080, 5160, 2055, 375),
                                     "Condensed", ArialFont(8.25), Qt::AlignCenter);
    SetTextColour(wsaCondensed, kWarningRed);

    // Rotor selection.
    QGroupBox* selection = MakeFrame(w, "Frame2", TwipRect(1800, 4440, 2055, 1215),
                                     "Rotor Selection", ArialFont(8.25));
    lstRotor_ = new QListWidget(selection);
    lstRotor_->setObjectName("lstRotor");
    lstRotor_->setGeometry(TwipRect(120, 240, 1800, 900));
    lstRotor_->setFont(ArialFont(8.25));
    lstRotor_->setToolTip("Select Rotor Model from This List");
    lstRotor_->setSelectionMode(QAbstractItemView::SingleSelection);
    SetBackColour(lstRotor_, WindowBackColour());
    ShowWholeRows(lstRotor_);
    connect(lstRotor_, &QListWidget::currentRowChanged, this, [this](int) { lstRotor_Click(); });

    // The moisture calculator panel.
    QGroupBox* panel =
        MakeFrame(w, "Frame6", TwipRect(8280, 225, 1815, 5535), QString(), frameFont);
    QLabel* heading = MakeLabel(panel, "Label1(1)", TwipRect(120, 255, 1575, 495),
                                "Moisture Calculator", SansFont(9.75, true), Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Box | QFrame::Plain);
    heading->setWordWrap(true);
    // The heading's box and text in the desktop's text colour; it shows the
    // panel's background through.
    SetTextColour(heading, QApplication::palette().color(QPalette::WindowText));
    QGroupBox* inputs =
        MakeFrame(panel, "fmInputs(0)", TwipRect(120, 870, 1575, 975), "Inputs", ArialFont(8.25));
    MakeField(inputs, "txtT", TwipRect(240, 240, 495, 285),
              QString::fromUtf8(text::kCalculatorDryBulbTip));
    MakeCaption(inputs, "lblTii(0)", TwipRect(960, 240, 495, 255), "°F DB", ArialFont(8.25));
    MakeField(inputs, "txtM", TwipRect(240, 600, 495, 285),
              "Enter Air Temperature for Process Side");
    MakeCaption(inputs, "lblM", TwipRect(960, 600, 495, 255), "gr/lb", ArialFont(8.25));
    QGroupBox* units = MakeFrame(panel, "fmeUnits", TwipRect(120, 1950, 1575, 1575), "Input Units",
                                 ArialFont(8.25));
    const char* unitCaptions[] = {"°F Wet Bulb", "°F Dew Point", "%RH", "lb/lb", "gr/lb"};
    const int unitWidths[] = {1215, 1335, 1215, 1335, 1335};
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(unitCaptions[i]), units);
        option->setObjectName(Indexed("optUnits", i));
        option->setGeometry(TwipRect(120, 240 + 240 * i, unitWidths[i], 255));
        option->setFont(ArialFont(8.25));
        option->setChecked(i == 0);
        connect(option, &QRadioButton::clicked, this, [this, i] {
            if (commands_.UnitOptionClick)
                Run([this, i] { commands_.UnitOptionClick(i); }, "The moisture calculator");
        });
    }
    QLabel* answer = MakeLabel(panel, "lblAnswer", TwipRect(135, 3675, 1545, 330), QString(),
                               ArialFont(11.25), Qt::AlignCenter);
    answer->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPushButton* calculate =
        MakeButton(new WrapButton("    Calculate Humidity Ratio"), panel, "cmdCalculate",
                   TwipRect(135, 4140, 1575, 495), ArialFont(8.25), "Calculate");
    QPushButton* pasteP = MakeButton(new WrapButton("  Paste  Off-Coil  "), panel, "cmdPasteP",
                                     TwipRect(120, 4800, 735, 495), ArialFont(8.25));
    QPushButton* pasteR = MakeButton(new WrapButton(" Paste   Return"), panel, "cmdPasteR",
                                     TwipRect(960, 4800, 735, 495), ArialFont(8.25));
    connect(calculate, &QPushButton::clicked, this,
            [this] { Run(commands_.Calculate, "The moisture calculator"); });
    connect(pasteP, &QPushButton::clicked, this,
            [this] { Run(commands_.PasteOffCoil, "Paste Off-Coil"); });
    connect(pasteR, &QPushButton::clicked, this,
            [this] { Run(commands_.PasteReturn, "Paste Return"); });

    // Every text field reports each change of its text, typed or written.
    std::vector<kestrix::Control> fields;
    for (const InputField& input : kInputFields)
        fields.push_back(input.control);
    fields.insert(fields.end(), {ctl::txtT, ctl::txtM});
    for (const kestrix::Control control : fields) {
        auto* field = qobject_cast<QLineEdit*>(port_->Widget(control));
        connect(field, &QLineEdit::textChanged, this, [this, control] {
            if (Live())
                form_->TextChanged(control);
        });
    }

    // The air-state pictures report a press and a release of any button.
    for (int i = 0; i < 4; ++i) {
        QLabel* picture = w->findChild<QLabel*>(Indexed("imgDetails", i));
        picture->setProperty("detailsIndex", i);
        picture->installEventFilter(this);
    }
}

void frmRotor::SetTabOrder() {
    // The input fields in their own tab positions, then the calculator panel,
    // Calc and the model list.
    std::vector<kestrix::Control> order(kInputFieldCount, ctl::txtToa);
    for (const InputField& input : kInputFields)
        order[static_cast<std::size_t>(input.tabPosition)] = input.control;
    // The calculator top to bottom as laid out: its boxes, the input forms,
    // Calculate, then the paste buttons left to right (off-coil, return). The
    // air-state pictures follow, in the order the frames are read: off-coil,
    // return/mixed, supply and exhaust air.
    order.insert(order.end(),
                 {ctl::txtT, ctl::txtM, ctl::optUnits(0), ctl::optUnits(1), ctl::optUnits(2),
                  ctl::optUnits(3), ctl::optUnits(4), ctl::cmdCalculate, ctl::cmdPasteP,
                  ctl::cmdPasteR, ctl::CmdCalc, ctl::lstRotor, ctl::imgDetails(0),
                  ctl::imgDetails(2), ctl::imgDetails(1), ctl::imgDetails(3)});
    QWidget* previous = nullptr;
    for (const kestrix::Control control : order) {
        QWidget* widget = port_->Widget(control);
        widget->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

// ---------------------------------------------------------------------------
// Menus, toolbar, status bar

namespace {

// What each menu item does: a hook of the command table, run through Run with
// the name its error message gives, or a step of the window itself.
struct MenuCommand {
    const char* name;
    const char* caption;
    const char* shortcut = nullptr;
    std::function<void()> Commands::*hook = nullptr;
    const char* what = nullptr;
    void (frmRotor::*step)() = nullptr;
};

const MenuCommand kMenuCommands[] = {
    {.name = "mnuFileNew",
     .caption = "&New",
     .shortcut = "Ctrl+N",
     .hook = &Commands::FileNew,
     .what = "New"},
    {.name = "mnuFileOpen",
     .caption = "&Open",
     .shortcut = "Ctrl+O",
     .hook = &Commands::FileOpen,
     .what = "Open"},
    {.name = "mnuFileClose", .caption = "&Close", .hook = &Commands::FileClose, .what = "Close"},
    {.name = "mnuFileSave",
     .caption = "&Save",
     .shortcut = "Ctrl+S",
     .hook = &Commands::FileSave,
     .what = "Save"},
    {.name = "mnuFileSaveAs",
     .caption = "Save &As…",
     .shortcut = "Ctrl+Shift+S",
     .hook = &Commands::FileSaveAs,
     .what = "Save As"},
    {.name = "mnuFilePrint",
     .caption = "&Print",
     .shortcut = "Ctrl+P",
     .hook = &Commands::FilePrint,
     .what = "Print"},
    {.name = "mnuFileExportPdf",
     .caption = "Export P&DF…",
     .hook = &Commands::FileExportPdf,
     .what = "Export PDF"},
    {.name = "mnuFileExportChart",
     .caption = "Export C&hart…",
     .step = &frmRotor::mnuFileExportChart_Click},
    {.name = "mnuFileExit", .caption = "&Exit", .step = &frmRotor::mnuFileExit_Click},
    {.name = "mnuEditTitle", .caption = "&Title", .hook = &Commands::EditTitle, .what = "Title"},
    {.name = "mnuEditCopy",
     .caption = "&Copy (Excel)",
     .hook = &Commands::EditCopy,
     .what = "Copy (Excel)"},
    {.name = "mnuEditCopyWord",
     .caption = "Copy (&Word)",
     .hook = &Commands::EditCopyWord,
     .what = "Copy (Word)"},
    {.name = "mnuUnits", .caption = "&Main Units", .hook = &Commands::Units, .what = "Main Units"},
    {.name = "mnuVol",
     .caption = "&Air Flow Units",
     .hook = &Commands::Vol,
     .what = "Air Flow Units"},
    {.name = "mnuViewToolbar", .caption = "&Toolbar", .step = &frmRotor::mnuViewToolbar_Click},
    {.name = "mnuViewChart",
     .caption = "Psychrometric &Chart",
     .step = &frmRotor::mnuViewChart_Click},
    {.name = "mnuViewCompare",
     .caption = "Compare &Rotors",
     .step = &frmRotor::mnuViewCompare_Click},
    {.name = "mnuToolsPeriod",
     .caption = "&Period Analysis…",
     .hook = &Commands::ToolsPeriod,
     .what = "Period Analysis"},
    {.name = "mnuToolsSweep", .caption = "&Sweep…", .step = &frmRotor::mnuToolsSweep_Click},
    {.name = "mnuToolsWeather",
     .caption = "&Weather Year…",
     .hook = &Commands::ToolsWeather,
     .what = "Weather Year"},
    {.name = "mnuAbout", .caption = "&About", .step = &frmRotor::mnuAbout_Click},
    {.name = "mnuHelpContents",
     .caption = "Help &Contents",
     .step = &frmRotor::mnuHelpContents_Click},
};

const MenuCommand& FindMenuCommand(std::string_view name) {
    for (const MenuCommand& command : kMenuCommands)
        if (name == command.name)
            return command;
    throw std::logic_error("no menu item " + std::string(name));
}

// The toolbar's buttons: each runs a menu item's action.
struct ToolButton {
    const char* name;
    const char* art;
    const char* toolTip; // also the button's text; the Copy button has none
    const char* menuItem;
    const char* accessibleName; // what a screen reader calls it
};

const ToolButton kToolButtons[] = {
    {"tbNew", "tb-new", "New", "mnuFileNew", "New project"},
    {"tbOpen", "tb-open", "Open", "mnuFileOpen", "Open project"},
    {"tbCopy", "tb-copy", "", "mnuEditCopy", "Copy results for a spreadsheet"},
    {"tbSave", "tb-save", "Save", "mnuFileSave", "Save project"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"tbPrint", "tb-print", "Print", "mnuFilePrint", "Print report"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"tbHelp", "tb-help", "Help", "mnuHelpContents", "Help contents"},
    {"tbChart", nullptr, "Psychrometric Chart", "mnuViewChart", "Psychrometric chart"},
};

} // namespace

void frmRotor::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* name) {
        const MenuCommand& command = FindMenuCommand(name);
        QAction* action = menu->addAction(QString::fromUtf8(command.caption));
        action->setObjectName(command.name);
        if (command.shortcut)
            action->setShortcut(QKeySequence(command.shortcut));
        connect(action, &QAction::triggered, this, [this, &command] {
            if (command.hook)
                Run(commands_.*command.hook, command.what);
            else if (command.step)
                (this->*command.step)();
        });
        return action;
    };

    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnufile");
    item(file, "mnuFileNew");
    item(file, "mnuFileOpen");
    item(file, "mnuFileClose");
    item(file, "mnuFileSave");
    item(file, "mnuFileSaveAs");
    file->addSeparator();
    item(file, "mnuFilePrint");
    item(file, "mnuFileExportPdf");
    item(file, "mnuFileExportChart");
    // The recent projects: a separator and five entries, hidden until the
    // project commands fill them (RecentProjects.h).
    QAction* recentBar = file->addSeparator();
    recentBar->setObjectName("mnuRecentBar");
    recentBar->setVisible(false);
    for (int i = 0; i < 5; ++i) {
        QAction* recent = file->addAction(QString());
        recent->setObjectName(QStringLiteral("mnuRecent(%1)").arg(i));
        recent->setVisible(false);
    }
    file->setToolTipsVisible(true);
    file->addSeparator();
    item(file, "mnuFileExit");

    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("mnuEdit");
    item(edit, "mnuEditTitle");
    item(edit, "mnuEditCopy");
    item(edit, "mnuEditCopyWord");
    QMenu* preferences = edit->addMenu("&Preferences");
    preferences->setObjectName("mnuEditPreferences");
    preferences->menuAction()->setObjectName("mnuEditPreferences");
    item(preferences, "mnuUnits");
    item(preferences, "mnuVol");

    QMenu* view = bar->addMenu("&View");
    view->setObjectName("mnuView");
    viewToolbar_ = item(view, "mnuViewToolbar");
    viewToolbar_->setCheckable(true);
    viewToolbar_->setChecked(true);
    item(view, "mnuViewChart");
    item(view, "mnuViewCompare");
    // Each stream's air-state popup, as a press on its picture shows it.
    QMenu* details = view->addMenu("Air State &Details");
    details->setObjectName("mnuViewDetails");
    details->menuAction()->setObjectName("mnuViewDetails");
    for (const int picture : kPicturesInReadingOrder) {
        const StreamFrame& stream = StreamOfPicture(picture);
        QAction* action = details->addAction(QString::fromUtf8(stream.menuCaption));
        action->setObjectName(Indexed("mnuViewDetails", stream.picture));
        connect(action, &QAction::triggered, this,
                [this, index = stream.picture] { mnuViewDetails_Click(index); });
    }

    QMenu* tools = bar->addMenu("&Tools");
    tools->setObjectName("mnuTools");
    item(tools, "mnuToolsPeriod");
    item(tools, "mnuToolsSweep");
    item(tools, "mnuToolsWeather");

    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("Help");
    item(help, "mnuAbout");
    QAction* contents = item(help, "mnuHelpContents");

    // F1 opens the program's help file from anywhere in the window.
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    f1->setObjectName("F1");
    connect(f1, &QShortcut::activated, contents, &QAction::trigger);
}

void frmRotor::BuildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("tbToolBar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setFixedHeight(Px(420));
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    for (const ToolButton& b : kToolButtons) {
        if (!b.name) {
            toolBar_->addSeparator();
            continue;
        }
        // The psychrometric chart, after the program's own buttons.
        const bool chart = b.art == nullptr;
        if (chart)
            toolBar_->addSeparator();
        const QString toolTip = QString::fromUtf8(b.toolTip);
        QAction* action = toolBar_->addAction(chart ? ChartIcon() : ArtworkIcon(b.art), toolTip);
        action->setObjectName(b.name);
        action->setToolTip(toolTip);
        connect(action, &QAction::triggered, findChild<QAction*>(b.menuItem), &QAction::trigger);
        if (QWidget* button = toolBar_->widgetForAction(action))
            button->setAccessibleName(QString::fromUtf8(b.accessibleName));
    }
}

void frmRotor::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbrStatus");
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(Px(255));
    bar->setFont(SansFont(8.25, true));
    const int widths[] = {Px(2028), Px(1764), 0};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbrStatus.Panel%1").arg(i + 1));
        panel->setFont(SansFont(8.25, true));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        panel->setIndent(3);
        if (widths[i] > 0)
            panel->setFixedWidth(widths[i]);
        panel->setProperty("panelIndex", i + 1);
        panel->installEventFilter(this);
        bar->addWidget(panel, widths[i] > 0 ? 0 : 1);
        panels_[i] = panel;
    }
    pressure_ = new QLabel(bar);
    pressure_->setObjectName("sbrPressure");
    pressure_->setFont(SansFont(8.25, true));
    pressure_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pressure_->setTextFormat(Qt::PlainText);
    pressure_->setIndent(3);
    pressure_->hide();
    bar->addPermanentWidget(pressure_);
    // The date and time panels keep themselves up to date.
    auto* clock = new QTimer(this);
    clock->setObjectName("sbrClock");
    connect(clock, &QTimer::timeout, this, &frmRotor::UpdateClock);
    clock->start(1000);
    UpdateClock();
}

void frmRotor::ShowSitePressure() {
    if (!form_ || !pressure_)
        return;
    const DesignCase& c = form_->Case();
    const bool shown = report::StatesSitePressure(c);
    pressure_->setText(shown ? QString::fromUtf8(text::kPressureAtElevation) + ": " +
                                   QString::fromStdString(report::SitePressureText(
                                       c, {port_->DecimalPoint(), port_->GroupSeparator()},
                                       report::ModelWords::Name))
                             : QString());
    pressure_->setVisible(shown);
}

void frmRotor::UpdateClock() {
    const QLocale locale = QLocale::system();
    panels_[0]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    panels_[1]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

// ---------------------------------------------------------------------------
// Load and unload

bool frmRotor::SetCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption);
    if (!loaded_) {
        loaded_ = true;
        loadSucceeded_ = Form_Load();
    }
    return loadSucceeded_;
}

bool frmRotor::Form_Load() {
    // The component object exists already: the program created it first.
    const StartupSettings settings =
        commands_.ReadSettings ? commands_.ReadSettings() : StartupSettings{};
    bool ok = false;
    try {
        ok = form_->Form_Load(settings, catalogueDir_.toStdString());
    } catch (const std::exception& error) {
        port_->MessageBox("Error", std::string("Kestrix could not start: ") + error.what(),
                          MessageIcon::Critical);
    }
    // The window's place on the screen ("MainLeft", "MainTop"): the top-left
    // corner of its own area, inside any frame, as the unload step stores
    // it.
    const QPoint position =
        commands_.WindowPosition ? commands_.WindowPosition() : QPoint(1000, 1000);
    // Its size is the designed one, as far as the screen holds it (with room
    // for the window manager's frame); beyond that the client area scrolls.
    const QPoint place(Px(position.x()), Px(position.y()));
    QSize designed = sizeHint();
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        const QSize room(area.x() + area.width() - place.x() - 8,
                         area.y() + area.height() - place.y() - 8);
        designed = designed.boundedTo(room.expandedTo(area.size() / 2));
    }
    setGeometry(QRect(place, designed));
    UpdateAccessibleNames();
    if (ok && commands_.ProjectLoaded)
        Run(commands_.ProjectLoaded, "Start-up");
    return ok;
}

void frmRotor::ShowProject(const QString& name, const QString& path, bool modified) {
    setWindowFilePath(path);
    setWindowTitle(QString::fromUtf8(text::kWindowTitleWithProject).arg(name, caption_));
    setWindowModified(modified);
}

void frmRotor::Form_Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    // Other windows first, the most recently opened first.
    CloseHelp();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* window = *it;
        if (window != this && window->isVisible() && !window->inherits("QMenu"))
            window->close();
    }
    if (commands_.WriteSettings)
        Run(commands_.WriteSettings, "Saving the settings");
    // The window logic stays until the window is destroyed, but nothing
    // reaches it any more (unloaded_), as the component it uses is gone.
    if (releaseComponent_ && !componentReleased_) {
        componentReleased_ = true;
        releaseComponent_();
    }
}

void frmRotor::closeEvent(QCloseEvent* event) {
    // Unsaved work is offered for saving first; Cancel keeps the window.
    if (Live() && commands_.MayCloseProject) {
        bool mayClose = false; // a question that failed keeps the work
        Run([&] { mayClose = commands_.MayCloseProject(); }, "Exit");
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    Form_Unload();
    event->accept();
}

// ---------------------------------------------------------------------------
// Events

void frmRotor::Run(const std::function<void()>& hook, const char* what) {
    if (!hook)
        return;
    try {
        hook();
    } catch (const std::exception& error) {
        port_->MessageBox("Error", std::string(what) + " could not be completed: " + error.what(),
                          MessageIcon::Critical);
    } catch (...) {
        port_->MessageBox("Error", std::string(what) + " could not be completed.",
                          MessageIcon::Critical);
    }
}

void frmRotor::CmdCalc_Click() {
    if (Live())
        Run([this] { form_->CmdCalc_Click(); }, "The calculation");
}

void frmRotor::sbrStatus_PanelClick(int panel) {
    (void)panel; // every panel runs the Calc command, in any state of the results
    CmdCalc_Click();
}

void frmRotor::lstRotor_Click() {
    if (Live())
        Run([this] { form_->ListClicked("lstRotor"); }, "The rotor selection");
}

void frmRotor::mnuFileExit_Click() {
    close();
}

// Runs after the menu item has inverted its check mark.
void frmRotor::mnuViewToolbar_Click() {
    toolBar_->setVisible(viewToolbar_->isChecked());
}

void frmRotor::mnuViewChart_Click() {
    if (!chart_) {
        chart_ = new frmChart(this);
        // Beside the main window, wholly on its screen.
        PlaceBy(*chart_, *this, &ChartPlacement);
    }
    RefreshChart();
    chart_->show();
    chart_->raise();
    chart_->activateWindow();
}

void frmRotor::mnuFileExportChart_Click() {
    if (form_)
        ExportChartDialog(isVisible() ? this : nullptr, chart::ModelFromCase(form_->Case()));
}

void frmRotor::mnuViewCompare_Click() {
    Run(commands_.ViewCompare, "View > Compare Rotors");
}

void frmRotor::mnuToolsSweep_Click() {
    Run(commands_.ToolsSweep, "Tools > Sweep");
}

void frmRotor::PickModel(const QString& model) {
    for (int i = 0; i < lstRotor_->count(); ++i) {
        if (lstRotor_->item(i)->text() == model) {
            // As kestrix-cli calc --model: the entry picked as a click picks
            // it, then the Calc command, which uses the picked model.
            if (lstRotor_->currentRow() == i)
                lstRotor_Click();
            else
                lstRotor_->setCurrentRow(i);
            CmdCalc_Click();
            return;
        }
    }
    Messages().Show(isVisible() ? this : nullptr, kCompareRotorsTitle,
                    model + " is not in the model list for these inputs.",
                    MessageKind::Information);
}

frmChart* frmRotor::ChartWindow() const {
    return chart_;
}

// The chart and the comparison follow every display of current results.
void frmRotor::OnResultsShown() {
    UpdateAccessibleNames();
    ShowSitePressure();
    RefreshChart();
    emit ResultsChanged();
}

void frmRotor::RefreshChart() {
    if (chart_ && form_)
        chart_->SetModel(chart::ModelFromCase(form_->Case()));
}

void frmRotor::mnuAbout_Click() {
    Messages().Show(isVisible() ? this : nullptr, kAboutTitle, VersionText(),
                    MessageKind::Information);
}

void frmRotor::mnuHelpContents_Click() {
    ShowHelp(kProgramHelpFile, 0);
}

void frmRotor::keyPressEvent(QKeyEvent* event) {
    // CmdCalc is the window's default button: Enter calculates while the
    // results are stale and does nothing while they are current.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (cmdCalc_->isEnabled())
            CmdCalc_Click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmRotor::UpdateAccessibleNames() {
    if (!form_)
        return;
    for (const ControlText& named : AccessibleNames(form_->Case(), *port_)) {
        QWidget* widget = port_->Widget(named.control);
        const QString name = QString::fromStdString(named.text);
        // Each change is an event a screen reader hears: only real ones.
        if (widget && widget->accessibleName() != name)
            widget->setAccessibleName(name);
    }
    // The tooltips that name a unit follow the units in force.
    for (const ControlText& tip : ToolTipTexts(form_->Case()))
        if (QWidget* widget = port_->Widget(tip.control))
            widget->setToolTip(QString::fromStdString(tip.text));
    // The calculator's moisture field carries the temperature field's tooltip;
    // what a screen reader describes it as is the moisture in the form the
    // options choose.
    if (QWidget* moisture = port_->Widget(ctl::txtM)) {
        QString form;
        for (int i = 0; i < 5; ++i)
            if (const auto* option = qobject_cast<QRadioButton*>(port_->Widget(ctl::optUnits(i)));
                option && option->isChecked())
                form = option->text().remove('&');
        const QString description =
            form.isEmpty() ? QStringLiteral("Enter the moisture of the air")
                           : QStringLiteral("Enter the moisture of the air as %1").arg(form);
        if (moisture->accessibleDescription() != description)
            moisture->setAccessibleDescription(description);
    }
}

void frmRotor::mnuViewDetails_Click(int index) {
    // The picture takes the focus, so that a screen reader reads the state
    // with the picture's name.
    if (QWidget* picture = port_->Widget(ctl::imgDetails(index)))
        picture->setFocus(Qt::OtherFocusReason);
    ShowDetailsFromKeyboard(index);
}

void frmRotor::ShowDetailsFromKeyboard(int index) {
    HideDetailsFromKeyboard();
    if (!Live() || !commands_.DetailsDown)
        return;
    Run([this, index] { commands_.DetailsDown(index); }, "The air-state details");
    const QString state = ShownAirState();
    if (state.isEmpty())
        return; // nothing to show: the component said why
    keyboardDetails_ = index;
    if (QWidget* picture = port_->Widget(ctl::imgDetails(index))) {
        picture->setAccessibleDescription(state);
        QAccessibleEvent changed(picture, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // The next key or click anywhere closes it.
    qApp->installEventFilter(this);
}

void frmRotor::HideDetailsFromKeyboard() {
    if (keyboardDetails_ < 0)
        return;
    const int index = std::exchange(keyboardDetails_, -1);
    qApp->removeEventFilter(this);
    if (QWidget* picture = port_->Widget(ctl::imgDetails(index)))
        picture->setAccessibleDescription(QString());
    if (commands_.DetailsUp)
        Run([this, index] { commands_.DetailsUp(index); }, "The air-state details");
}

// The keys that show an air-state popup from its focused picture.
static bool IsDetailsKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_F10:
        return key.modifiers() == Qt::ShiftModifier;
    default:
        return false;
    }
}

bool frmRotor::eventFilter(QObject* watched, QEvent* event) {
    // A popup the keyboard opened closes at the next key or click; the key
    // that closes it does nothing else when it is one that would open it again.
    if (keyboardDetails_ >= 0) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat())
                return true;
            HideDetailsFromKeyboard();
            if (IsDetailsKey(*key) || key->key() == Qt::Key_Escape)
                return true;
        } else if (event->type() == QEvent::MouseButtonPress ||
                   (event->type() == QEvent::WindowDeactivate && watched == this)) {
            HideDetailsFromKeyboard();
        }
    }
    const QVariant panel = watched->property("panelIndex");
    if (panel.isValid() && event->type() == QEvent::MouseButtonPress) {
        sbrStatus_PanelClick(panel.toInt());
        return true;
    }
    const QVariant details = watched->property("detailsIndex");
    if (details.isValid()) {
        const int index = details.toInt();
        if (event->type() == QEvent::KeyPress && IsDetailsKey(*static_cast<QKeyEvent*>(event))) {
            ShowDetailsFromKeyboard(index);
            return true;
        }
        if (event->type() == QEvent::FocusOut && keyboardDetails_ == index) {
            HideDetailsFromKeyboard();
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress && commands_.DetailsDown) {
            Run([this, index] { commands_.DetailsDown(index); }, "The air-state details");
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && commands_.DetailsUp) {
            Run([this, index] { commands_.DetailsUp(index); }, "The air-state details");
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmRotor::RegisterControl(kestrix::Control control, QWidget* widget) {
    port_->RegisterControl(control, widget);
    if (namesTimer_)
        namesTimer_->start();
}

} // namespace kestrix::ui
