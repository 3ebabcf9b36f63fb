// The Main Units and Air Flow Units dialogs in the real main window: OK
// applies the choice (and resets the moisture calculator), Cancel only hides,
// and the option buttons keep what was chosen.
#include "../ControlNamed.h"
#include "ProjectTestSupport.h"

#include <QApplication>
#include <QScreen>

namespace kestrix::ui::test {
namespace {

using UnitDialogs = ProjectWindow;

TEST_F(UnitDialogs, AreModelessWithTheirDesignedControls) {
    Choose(*window, "mnuUnits");
    EXPECT_TRUE(MainUnits().isVisible());
    EXPECT_FALSE(MainUnits().isModal());
    EXPECT_EQ(MainUnits().windowTitle(), "Main Units");
    EXPECT_EQ(In<QGroupBox>(MainUnits(), "Frame1")->title(), "&Units"); // Alt+U
    EXPECT_EQ(In<QRadioButton>(MainUnits(), "optUnits(0)")->text(), "IP (English)");
    EXPECT_EQ(In<QRadioButton>(MainUnits(), "optUnits(1)")->text(), "SI (metric)");
    // The designed controls keep their places; the pressure frame below them
    // shows both its captions whole.
    EXPECT_EQ(In<QGroupBox>(MainUnits(), "Frame1")->geometry(), QRect(24, 8, 97, 57));
    EXPECT_EQ(In<QPushButton>(MainUnits(), "OKButton")->geometry(), QRect(144, 8, 81, 25));
    auto* pressure = In<QGroupBox>(MainUnits(), "fmePressure");
    EXPECT_EQ(pressure->title(), "Pressure at elevation");
    EXPECT_TRUE(MainUnits().rect().contains(pressure->geometry()));
    const QString pressureCaptions[] = {
        "quadratic fit (default)",
        "ASHRAE standard atmosphere, p = 14.696 (1 − 6.8754·10⁻⁶ Z)^5.2559 psia"};
    for (int i = 0; i < 2; ++i) {
        auto* option = In<QRadioButton>(MainUnits(), qPrintable(QString("optPressure(%1)").arg(i)));
        EXPECT_EQ(option->text(), pressureCaptions[i]);
        EXPECT_LE(option->sizeHint().width(), option->width()) << i;
        EXPECT_TRUE(pressure->rect().contains(option->geometry())) << i;
    }
    EXPECT_TRUE(In<QRadioButton>(MainUnits(), "optPressure(0)")->isChecked());

    Choose(*window, "mnuVol");
    EXPECT_TRUE(AirFlow().isVisible());
    EXPECT_FALSE(AirFlow().isModal());
    EXPECT_EQ(AirFlow().windowTitle(), "Air Flow Units");
    EXPECT_EQ(In<QRadioButton>(AirFlow(), "optVUnits(0)")->text(), "Standard (scfm)");
    EXPECT_EQ(In<QRadioButton>(AirFlow(), "optVUnits(1)")->text(), "Actual (acfm)");
    EXPECT_TRUE(In<QRadioButton>(AirFlow(), "optVUnits(0)")->isChecked());
    // The main window stays usable while both are open.
    window->CmdCalc_Click();
    EXPECT_TRUE(Current());
}

// The dialogs open over the main window, wherever it stands, not at the
// screen's centre; they stay wholly on the screen.
TEST_F(UnitDialogs, TheDialogsOpenOverTheMainWindow) {
    window->show();
    const QRect screen = window->screen()->availableGeometry();
    for (const QPoint corner :
         {screen.topLeft(), QPoint(screen.right() - 200, screen.top() + 40)}) {
        window->move(corner);
        const QRect main = window->frameGeometry();
        const std::pair<const char*, QWidget*> rows[] = {
            {"mnuUnits", &MainUnits()}, {"mnuVol", &AirFlow()}, {"mnuEditTitle", &TitleDialog()}};
        for (const auto& [item, dialog] : rows) {
            SCOPED_TRACE(item);
            dialog->hide();
            Choose(*window, item);
            ASSERT_TRUE(dialog->isVisible());
            const QRect placed = dialog->frameGeometry();
            // A window gets its frame only when shown: a few pixels either way.
            constexpr int kFrame = 4;
            EXPECT_TRUE(screen.adjusted(-kFrame, -kFrame, kFrame, kFrame).contains(placed))
                << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                << placed.height() << " in " << screen.width() << "x" << screen.height() << " main "
                << main.x() << "," << main.y() << " " << main.width();
            // Over the main window: centred on it unless the screen's edge
            // moved it.
            EXPECT_TRUE(main.intersects(placed));
            if (screen.contains(
                    QRect(QPoint(), placed.size())
                        .translated(main.center() - QRect(QPoint(), placed.size()).center()))) {
                EXPECT_LE((placed.center() - main.center()).manhattanLength(), kFrame);
            }
            dialog->hide();
        }
    }
}

TEST_F(UnitDialogs, SwitchingToMetricChangesCaptionsAndResetsTheCalculator) {
    Find<QLineEdit>("txtT")->setText("88");
    QTest::mouseClick(Find<QRadioButton>("optUnits(2)"), Qt::LeftButton);
    ChooseMainUnits(true);

    EXPECT_FALSE(MainUnits().isVisible());
    EXPECT_TRUE(window->Form().Case().SIUnits);
    const std::pair<const char*, const char*> captions[] = {{"lblscfm(0)", "scmh"},
                                                            {"lblFDB(0)", " °C DB"},
                                                            {"lblGrlb(0)", "g/kg"},
                                                            {"lblElev", "m"},
                                                            {"fmeHeat", "Heat Transfer, Watts"}};
    for (const auto& [control, caption] : captions)
        EXPECT_EQ(Shown(kestrix::testing::ControlNamed(control)), QString::fromUtf8(caption))
            << control;
    EXPECT_EQ(Shown("txtToa"), "10.0");
    EXPECT_TRUE(Find<QRadioButton>("optUnits(0)")->isChecked());
    EXPECT_EQ(Shown("txtT"), "23.9");
    EXPECT_EQ(Shown("txtM"), "15.6");
    EXPECT_EQ(Shown("lblAnswer"), "7.6 g/kg");
    EXPECT_TRUE(Current());
}

// The Air Flow Units options name the volume units of the system in force,
// also while the dialog stays open across a change of the main units.
TEST_F(UnitDialogs, AirFlowOptionsNameTheVolumeUnitsInForce) {
    const auto captions = [this] {
        return In<QRadioButton>(AirFlow(), "optVUnits(0)")->text() + " / " +
               In<QRadioButton>(AirFlow(), "optVUnits(1)")->text();
    };
    Choose(*window, "mnuVol");
    EXPECT_EQ(captions(), "Standard (scfm) / Actual (acfm)");
    ChooseMainUnits(true);
    EXPECT_EQ(captions(), "Standard (scmh) / Actual (acmh)");
    Click(AirFlow(), "CancelButton");
    Choose(*window, "mnuVol");
    EXPECT_EQ(captions(), "Standard (scmh) / Actual (acmh)");
    ChooseMainUnits(false);
    EXPECT_EQ(captions(), "Standard (scfm) / Actual (acfm)");
}

TEST_F(UnitDialogs, ConfirmingInchPoundAgainStillResetsTheCalculator) {
    Find<QLineEdit>("txtT")->setText("88");
    Find<QLineEdit>("txtM")->setText("70");
    ChooseMainUnits(false);
    EXPECT_FALSE(window->Form().Case().SIUnits);
    EXPECT_EQ(Shown("txtT"), "75.0");
    EXPECT_EQ(Shown("txtM"), "60.0");
    EXPECT_EQ(Shown("lblAnswer"), "53.2 gr/lb");
    EXPECT_TRUE(Current());
}

TEST_F(UnitDialogs, CancelHidesAndTheCancelledChoiceStaysShown) {
    const auto before = Snapshot();
    Choose(*window, "mnuUnits");
    Click(MainUnits(), "optUnits(1)");
    Click(MainUnits(), "CancelButton");
    EXPECT_FALSE(MainUnits().isVisible());
    EXPECT_FALSE(window->Form().Case().SIUnits);
    EXPECT_EQ(Shown("lblGrlb(0)"), "gr/lb");

    Choose(*window, "mnuVol");
    Click(AirFlow(), "optVUnits(1)");
    Click(AirFlow(), "CancelButton");
    EXPECT_FALSE(AirFlow().isVisible());
    EXPECT_FALSE(window->Form().Case().AcfmUnits);
    EXPECT_EQ(Shown("lblscfm(0)"), "scfm");

    auto after = Snapshot();
    EXPECT_EQ(after["frmPref SI"], "yes");
    EXPECT_EQ(after["dlgOptions actual"], "yes");
    after["frmPref SI"] = before.at("frmPref SI");
    after["dlgOptions actual"] = before.at("dlgOptions actual");
    EXPECT_EQ(after, before);

    // Reopened, the dialogs show what was chosen and cancelled.
    Choose(*window, "mnuUnits");
    EXPECT_TRUE(In<QRadioButton>(MainUnits(), "optUnits(1)")->isChecked());
    Choose(*window, "mnuVol");
    EXPECT_TRUE(In<QRadioButton>(AirFlow(), "optVUnits(1)")->isChecked());
}

TEST_F(UnitDialogs, ActualVolumesAreShownAtEachStreamsState) {
    const QString standardSupply = Shown("txtVsa");
    const QString calculatorAnswer = Shown("lblAnswer");
    ChooseAirFlow(true);
    EXPECT_FALSE(AirFlow().isVisible());
    EXPECT_TRUE(window->Form().Case().AcfmUnits);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Shown(ctl::lblscfm(i)), "acfm") << i;
    }
    // Return air at 75 °F is lighter than standard air: a larger actual volume.
    EXPECT_GT(Shown("txtVra").remove(',').toDouble(), 600);
    EXPECT_NE(Shown("txtVsa"), standardSupply);
    EXPECT_EQ(Shown("lblAnswer"), calculatorAnswer); // the calculator is not reset
    EXPECT_DOUBLE_EQ(window->Form().Case().Vsa, 600);
    EXPECT_TRUE(Current());

    ChooseAirFlow(false);
    EXPECT_EQ(Shown("lblscfm(0)"), "scfm");
    EXPECT_EQ(Shown("txtVsa"), standardSupply);
    EXPECT_DOUBLE_EQ(window->Form().Case().Vsa, 600);
}

// Tab goes through Main Units as it stands: the units first, then the
// pressure model, then OK and Cancel.
TEST_F(UnitDialogs, TabGoesThroughMainUnitsTopToBottom) {
    Choose(*window, "mnuUnits");
    QApplication::setActiveWindow(&MainUnits());
    In<QRadioButton>(MainUnits(), "optUnits(0)")->setFocus();
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walked, (QStringList{"optPressure(0)", "OKButton", "CancelButton", "optUnits(0)"}))
        << walked.join(' ').toStdString();
}

// The Main Units choice is kept the moment it is made, as the pressure model
// is: a program ended without its shut-down step starts again in the units
// chosen.
TEST_F(UnitDialogs, TheMainUnitsChoiceIsKeptWhenItIsMade) {
    const auto stored = [](const char* key) {
        return QSettings(kSettingsApplication, kSettingsApplication)
            .value(QString("Settings/") + key)
            .toString();
    };
    ChooseMainUnits(true);
    EXPECT_EQ(stored(kSettingSIUnits), "True");
    ChooseMainUnits(false);
    EXPECT_EQ(stored(kSettingSIUnits), "False");
}

// The pressure model: OK puts it in force for the engine and the component and
// keeps it in the settings; the next start reads it back; Cancel applies
// nothing, and the dialog then shows the model in force again.
TEST_F(UnitDialogs, PressureModelAppliesEverywhereAndSurvivesARestart) {
    const auto choosePressure = [this](int option, const char* button) {
        Choose(*window, "mnuUnits");
        // On the indicator: the option reaches past its caption.
        auto* choice =
            In<QRadioButton>(MainUnits(), qPrintable(QString("optPressure(%1)").arg(option)));
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        Click(MainUnits(), button);
    };
    // OK resets the calculator's boxes; it is asked the same question each time.
    const auto calculator = [this] {
        Type("txtT", "95");
        Type("txtM", "75");
        QTest::mouseClick(Find<QPushButton>("cmdCalculate"), Qt::LeftButton);
        return Shown("lblAnswer");
    };
    Type("txtElev", "8000");
    window->CmdCalc_Click();
    const DesignCase fit = window->Form().Case();
    EXPECT_NEAR(fit.Patm, 10.46629, 5e-6);
    EXPECT_EQ(calculator(), "153.3 gr/lb"); // 95 °F, 75 °F wet bulb
    const QString fitLatent = Shown("lblHeatL");

    choosePressure(1, "OKButton");
    EXPECT_EQ(window->Form().Calculation().Pressure(), PressureModel::StandardAtmosphere);
    EXPECT_EQ(QSettings(kSettingsApplication, kSettingsApplication)
                  .value("Settings/PressureModel")
                  .toString(),
              "StandardAtmosphere");
    // OK recalculated: the engine's pressure, its wet bulbs from the component
    // and the calculator all use the standard atmosphere.
    const DesignCase standard = window->Form().Case();
    EXPECT_NEAR(standard.Patm, 10.91600, 5e-6);
    EXPECT_NE(standard.WBoa, fit.WBoa);
    EXPECT_NE(Shown("lblHeatL"), fitLatent);
    EXPECT_TRUE(Current());
    EXPECT_EQ(calculator(), "145.4 gr/lb");
    EXPECT_EQ(window->Form().Component().PressureModelI(), hygrovex::kPressureStandardAtmosphere);

    // Cancel applies nothing; reopened, the dialog shows the model in force.
    choosePressure(0, "CancelButton");
    EXPECT_EQ(window->Form().Calculation().Pressure(), PressureModel::StandardAtmosphere);
    Choose(*window, "mnuUnits");
    EXPECT_EQ(MainUnits().PressureChosen(), PressureModel::StandardAtmosphere);
    Click(MainUnits(), "CancelButton");

    // The next start: a new window over the same settings.
    Restart();
    EXPECT_EQ(window->Form().Calculation().Pressure(), PressureModel::StandardAtmosphere);
    EXPECT_EQ(MainUnits().PressureChosen(), PressureModel::StandardAtmosphere);
    Type("txtElev", "8000");
    window->CmdCalc_Click();
    EXPECT_NEAR(window->Form().Case().Patm, 10.91600, 5e-6);

    // Back to the fit: the same case gives the same numbers as before.
    choosePressure(0, "OKButton");
    EXPECT_EQ(window->Form().Calculation().Pressure(), PressureModel::Fit);
    EXPECT_EQ(window->Form().Case().Patm, fit.Patm);
    EXPECT_EQ(Shown("lblHeatL"), fitLatent);
}

class UnitDialogsFromSettings : public ProjectWindow {
protected:
    bool StoreSettings() override {
        QSettings store(kSettingsApplication, kSettingsApplication);
        store.setValue("Settings/SIUnits", "True");
        store.setValue("Settings/acfm", "True");
        return true;
    }
};

TEST_F(UnitDialogsFromSettings, TheLoadStepSetsTheOptionsFromTheSettings) {
    EXPECT_TRUE(In<QRadioButton>(MainUnits(), "optUnits(1)")->isChecked());
    EXPECT_TRUE(In<QRadioButton>(AirFlow(), "optVUnits(1)")->isChecked());
    EXPECT_EQ(Shown("lblscfm(0)"), "acmh");
    EXPECT_EQ(In<QRadioButton>(AirFlow(), "optVUnits(1)")->text(), "Actual (acmh)");
    // OK without a change keeps metric units.
    Choose(*window, "mnuUnits");
    Click(MainUnits(), "OKButton");
    EXPECT_TRUE(window->Form().Case().SIUnits);
}

} // namespace
} // namespace kestrix::ui::test
