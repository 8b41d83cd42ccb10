// The colours both panes show, in Fusion's light palette and in a dark one:
// every text reaches 4.5:1 on its background (WCAG), the favorites keep their
// silver look while the palette is light, and the panes follow a palette
// change while the window is open.
#include "app/application.h"
#include "app/ini_u.h"
#include "controls/core/contrast.h"
#include "controls/sectionlistbox.h"
#include "windowfixture.h"

#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

namespace {

// Copies the 0 to 255 channels into the contrast module's type. Alpha is dropped.
qvcontrast::TRgb Rgb(const QColor& color)
{
    return {color.red(), color.green(), color.blue()};
}

// The ratio runs from 1:1 for equal colours up to 21:1 for black on white. Order of the arguments
// is not expected to matter for a ratio defined this way.
double Contrast(const QColor& a, const QColor& b)
{
    return qvcontrast::ContrastRatio(Rgb(a), Rgb(b));
}

// The application's palette; the widgets take it as the posted change events
// reach them.
void SetPalette(const QPalette& palette)
{
    // Setting the palette only posts change events to the widgets.
    QApplication::setPalette(palette);
    // Delivers those events now, so the next read of a pane's look already reflects the new
    // palette.
    QCoreApplication::processEvents();
}

QPalette FusionLight()
{
    // Fusion's standard palette is the light one. init and cleanup both return to it, so every
    // test starts from the same colours.
    return QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
}

// One line of the contrast table: a label, the text and background colours, and the least ratio
// they must reach.
struct TPair {
    const char* what;
    QColor text;
    QColor background;
    double least;
};

constexpr double kRuleLeast = 2.0;  // a line under a row: plainly visible

// Five pairs per look. The four kinds of text must reach kReadableText; the rule under a row only
// needs kRuleLeast.
QList<TPair> Pairs(const TSectionListLook& look)
{
    return {
        {"caption on header", look.SectionFontColor, look.SectionColor, qvcontrast::kReadableText},
        {"sub item text on row", look.TextColor, look.Color, qvcontrast::kReadableText},
        {"selected text on selection", look.SelectionTextColor, look.SelectionColor, qvcontrast::kReadableText},
        {"link on row", look.LinkColor, look.Color, qvcontrast::kReadableText},
        {"rule under row", look.RuleColor, look.Color, kRuleLeast},
    };
}

}  // namespace

class TestListColors : public QObject {
    Q_OBJECT

private:
    TWindowFixture fixture;
    std::unique_ptr<TfmMain> window;

    // Checks both panes against all five pairs, ten rows per palette. It prints each as a table
    // row through qInfo and fails naming the palette, pane and pair that fell short.
    void CheckTable(const char* paletteName)
    {
        struct TPane {
            const char* name;
            TSectionListBox* list;
        };
        for (const TPane& pane : {TPane{"favorites", window->slbFavorites}, TPane{"INI", window->slbIni}}) {
            for (const TPair& pair : Pairs(pane.list->ShownLook())) {
                const double ratio = Contrast(pair.text, pair.background);
                qInfo("| %-6s | %-9s | %-26s | %s on %s | %5.2f:1 |", paletteName, pane.name, pair.what,
                      qPrintable(pair.text.name()), qPrintable(pair.background.name()), ratio);
                QVERIFY2(ratio >= pair.least,
                         qPrintable(QStringLiteral("%1 %2 %3: %4").arg(paletteName, pane.name, pair.what).arg(ratio)));
            }
        }
    }

private slots:
    // Fusion for the whole run, so the palettes compared below are those of a known style.
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void init()
    {
        // The palette is set before the window opens, so the panes are built in the light look.
        SetPalette(FusionLight());
        fixture.Init();
        // The favorites file does not exist here, so both panes start empty.
        window = fixture.Open(fixture.Path("favorites.INI"));
    }

    void cleanup()
    {
        window.reset();
        fixture.Cleanup();
        // Leaves the light palette behind for the next test, even one that changed it.
        SetPalette(FusionLight());
    }

    void lightPaletteKeepsTheSilverLook()
    {
        const TSectionListLook favorites = window->slbFavorites->ShownLook();
        // In a light palette the favorites pane keeps fixed colours: silver rows and headers,
        // white selection with navy text, grey rules.
        QCOMPARE(favorites.Color, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(favorites.SectionColor, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(favorites.SelectionColor, QColor(Qt::white));
        QCOMPARE(favorites.SelectionTextColor, QColor(0, 0, 0x80));
        QCOMPARE(favorites.RuleColor, QColor(0x80, 0x80, 0x80));
        const TSectionListLook ini = window->slbIni->ShownLook();
        // The INI pane follows the palette even when it is light.
        QCOMPARE(ini.Color, FusionLight().color(QPalette::Base));
        QCOMPARE(ini.SelectionColor, FusionLight().color(QPalette::Highlight));
        CheckTable("light");
    }

    void darkPaletteTakesThePalettesColours()
    {
        SetPalette(DarkPalette());
        const QPalette dark = DarkPalette();
        for (TSectionListBox* list : {window->slbFavorites, window->slbIni}) {
            const TSectionListLook look = list->ShownLook();
            QCOMPARE(look.Color, dark.color(QPalette::Base));
            // Section headers take Button while rows take Base, so the two stay apart in a dark
            // palette.
            QCOMPARE(look.SectionColor, dark.color(QPalette::Button));
            QCOMPARE(look.SelectionColor, dark.color(QPalette::Highlight));
            QCOMPARE(look.TextColor, dark.color(QPalette::Text));
        }
        CheckTable("dark");
    }

    void panesFollowAPaletteChange()
    {
        SetPalette(DarkPalette());
        QCOMPARE(window->slbFavorites->ShownLook().Color, DarkPalette().color(QPalette::Base));
        // What is painted follows too.
        QImage shot = window->slbFavorites->viewport()->grab().toImage();
        // The favorites pane holds no sections, so a pixel two in from the bottom right corner is
        // plain background. It must be painted in the new Base colour.
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), DarkPalette().color(QPalette::Base));
        SetPalette(FusionLight());
        // Back in a light palette the favorites pane returns to silver, both in its look and on
        // screen.
        QCOMPARE(window->slbFavorites->ShownLook().Color, QColor(0xC0, 0xC0, 0xC0));
        shot = window->slbFavorites->viewport()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0xC0, 0xC0, 0xC0));
    }

    void aDarkPaletteNeverGetsUnreadableText()
    {
        // Even a palette whose own colours clash: links as dark as the base.
        QPalette clash = DarkPalette();
        // Pure blue links on a dark base would fall far below the text threshold.
        clash.setColor(QPalette::Link, QColor(0, 0, 0xFF));
        // Button text only 10% lighter than the button is nearly invisible on headers. CheckTable
        // still requires the shown colours to reach every least ratio.
        clash.setColor(QPalette::ButtonText, clash.color(QPalette::Button).lighter(110));
        SetPalette(clash);
        CheckTable("clash");
    }

    void rowsAreAsHighAsTheFontNeeds()
    {
        for (TSectionListBox* list : {window->slbFavorites, window->slbIni}) {
            const TSectionListLook look = list->ShownLook();
            // Each kind of row is at least the font's height plus 2 pixels, so text is never
            // clipped.
            QVERIFY(look.SectionRowHeight() >= QFontMetrics(look.SectionFont).height() + 2);
            QVERIFY(look.LineHeight() >= QFontMetrics(look.Font).height() + 2);
            // Both panes use the window's font, and the window uses the application font, so a
            // font set for the application reaches the rows.
            QCOMPARE(list->font(), window->font());
        }
        QCOMPARE(window->font(), QApplication::font());
    }
};

QTEST_MAIN(TestListColors)
#include "tst_listcolors.moc"
