/*
 * Drives the tracking settings dialog through its form and compares the result with what the
 * settings store holds afterwards. Each test but the first stores known settings, since the dialog
 * reads them when it is constructed. Edits are then made on the widgets, and Save or Cancel is
 * clicked. Scripted boxes catch the error messages, while the error border in a field's style
 * sheet shows marks that raise no box.
 */
#include "screens/batch/productiontracking/ProductionTracking.h"

#include "screens/batch/productiontracking/ProductionTrackingSettings.h"
#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/style/InvalidMark.h"
#include "widgets/validation/FieldRules.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

using screentest::ScriptedBoxes;
using trackingtest::StoreSettings;

namespace {

// The border style is built from the object's name, so the check finds a mark made for this very
// field and ignores other styling it may carry.
bool Marked(const QWidget* field)
{
    return field->styleSheet().contains(ErrorBorderStyleSheet(field->objectName()));
}

// A snapshot of the seven stored values, used both as the input typed into the form and as the
// expected content of the store.
struct Stored
{
    bool on;
    int startMethod;
    QString startUrl;
    QString startJson;
    int saveMethod;
    QString saveUrl;
    QString saveJson;

    static Stored Read()
    {
        // A new settings object for each reading, so two snapshots can be taken around an action
        // and compared.
        const ProductionTrackingSettings settings;
        return {settings.TrackingOn(), settings.StartMethod(), settings.StartUrl(), settings.StartJson(),
                settings.SaveMethod(), settings.SaveUrl(), settings.SaveJson()};
    }
    // Qt treats a null string and an empty one as equal, so a value given as QString() matches an
    // empty text read back.
    bool operator==(const Stored& other) const
    {
        return on == other.on && startMethod == other.startMethod && startUrl == other.startUrl
               && startJson == other.startJson && saveMethod == other.saveMethod && saveUrl == other.saveUrl
               && saveJson == other.saveJson;
    }
};

// Sets the widgets as a user would, one by one, so the dialog's own change handlers run along the
// way. Nothing reaches the store until Save is clicked.
void Fill(const ProductionTrackingForm& ui, const Stored& values)
{
    ui.checkActivateEvent->setChecked(values.on);
    ui.cmbMethodStart->setCurrentIndex(values.startMethod);
    ui.cmbMethodSave->setCurrentIndex(values.saveMethod);
    ui.txtURLStart->setText(values.startUrl);
    ui.txtURLSave->setText(values.saveUrl);
    ui.textJSONStart->setPlainText(values.startJson);
    ui.textJSONSave->setPlainText(values.saveJson);
}

// Runs first in its own process, where nothing is stored yet.
TEST(TrackingDialog, DefaultsOpenUncheckedOnPostWithTheEventsFrameDisabled)
{
    ProductionTracking dialog(nullptr);
    const ProductionTrackingForm& ui = dialog.Form();
    EXPECT_FALSE(ui.checkActivateEvent->isChecked());
    EXPECT_EQ(ui.cmbMethodStart->currentText(), QStringLiteral("POST"));
    EXPECT_EQ(ui.cmbMethodSave->currentText(), QStringLiteral("POST"));
    // The list index is also the stored method code, so the number and order of the items matter:
    // 0 is GET and 3 is PATCH.
    EXPECT_EQ(ui.cmbMethodStart->count(), 4);
    EXPECT_EQ(ui.cmbMethodSave->itemText(3), QStringLiteral("PATCH"));
    EXPECT_TRUE(ui.txtURLStart->text().isEmpty());
    EXPECT_TRUE(ui.textJSONSave->toPlainText().isEmpty());
    EXPECT_FALSE(ui.frEvents->isEnabled());
    EXPECT_EQ(dialog.windowTitle().isEmpty(), false);
}

TEST(TrackingDialog, ShowsTheStoredValues)
{
    // The two events get different methods and addresses, so a mix-up of start and save fields
    // would show.
    StoreSettings(true, 3, QStringLiteral("http://mes/start"), QStringLiteral("{\"a\":\"{sku}\"}"), 0,
                  QStringLiteral("http://mes/save"), QString());
    ProductionTracking dialog(nullptr);
    const ProductionTrackingForm& ui = dialog.Form();
    EXPECT_TRUE(ui.checkActivateEvent->isChecked());
    EXPECT_TRUE(ui.frEvents->isEnabled());
    EXPECT_EQ(ui.cmbMethodStart->currentIndex(), 3);
    EXPECT_EQ(ui.cmbMethodSave->currentIndex(), 0);
    EXPECT_EQ(ui.txtURLStart->text(), QStringLiteral("http://mes/start"));
    EXPECT_EQ(ui.textJSONStart->toPlainText(), QStringLiteral("{\"a\":\"{sku}\"}"));
    EXPECT_EQ(ui.txtURLSave->text(), QStringLiteral("http://mes/save"));
}

TEST(TrackingDialog, SaveChecksOnlyWhileTrackingIsOn)
{
    const QString url = QStringLiteral("http://mes/e");
    const QString json = QStringLiteral("{}");
    struct Case
    {
        const char* name;
        Stored typed;
        QString message; // empty: saved without a box
    };
    // Each refused row breaks one rule only, so exactly one message is due. In the row that
    // expects the JSON message the start event is a GET, which needs no JSON, and only the save
    // event with method 2 lacks it. The untrimmed row shows that spaces around a valid text
    // neither fail the check nor get removed.
    const Case cases[] = {
        {"on, empty start URL", {true, 1, QString(), json, 1, url, json}, fieldvalidation::ErrorMessage(fieldvalidation::Url)},
        {"on, empty save URL", {true, 0, url, QString(), 0, QString(), QString()},
         fieldvalidation::ErrorMessage(fieldvalidation::Url)},
        {"on, POST without JSON", {true, 0, url, QString(), 2, url, QString()},
         fieldvalidation::ErrorMessage(fieldvalidation::Json)},
        {"on, both GET without JSON", {true, 0, url, QString(), 0, url, QString()}, QString()},
        {"on, texts stored untrimmed", {true, 1, QStringLiteral(" http://mes/a "), QStringLiteral(" {} \n"), 3, url, json},
         QString()},
        {"off, stored as typed", {false, 2, QString(), QString(), 3, QString(), QString()}, QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The old values differ from what each row types, so a refused save can be told from one
        // that went through.
        StoreSettings(false, 1, QStringLiteral("kept"), QStringLiteral("kept"), 1, QStringLiteral("kept"),
                      QStringLiteral("kept"));
        const Stored before = Stored::Read();
        ProductionTracking dialog(nullptr);
        Fill(dialog.Form(), row.typed);
        // Installed after the fields are filled, so only boxes raised by the click are counted.
        auto boxes = ScriptedBoxes::Install();
        dialog.Form().btnSave->click();
        if (row.message.isEmpty()) {
            EXPECT_TRUE(boxes->Texts().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(Stored::Read() == row.typed);
        } else {
            EXPECT_EQ(boxes->Texts(), std::vector<QString>{row.message});
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            // A refused save must leave the whole store as it was, including the fields that were
            // valid.
            EXPECT_TRUE(Stored::Read() == before);
        }
    }
}

TEST(TrackingDialog, MethodsDecideWhichJsonIsRequiredAndMarkQuietly)
{
    // Both events begin as GET with valid addresses and no JSON, a state in which nothing is
    // marked.
    StoreSettings(true, 0, QStringLiteral("http://mes/s"), QString(), 0, QStringLiteral("http://mes/v"), QString());
    ProductionTracking dialog(nullptr);
    const ProductionTrackingForm& ui = dialog.Form();
    auto boxes = ScriptedBoxes::Install();
    EXPECT_FALSE(Marked(ui.textJSONStart));

    // Moving from GET to POST makes the start event's JSON required. The field is empty, so the
    // mark appears at once, without a click on Save.
    ui.cmbMethodStart->setCurrentIndex(1);
    EXPECT_TRUE(Marked(ui.textJSONStart));
    EXPECT_FALSE(Marked(ui.textJSONSave));
    EXPECT_FALSE(Marked(ui.txtURLStart));
    // Passing through other methods keeps one unit per field.
    ui.cmbMethodSave->setCurrentIndex(2);
    ui.cmbMethodSave->setCurrentIndex(3);
    // Four units are the two addresses and the two JSON texts. If each method change added another
    // unit, the steps over 2 and 3 would raise the number.
    EXPECT_EQ(dialog.FieldValidator().Units().size(), 4u);
    EXPECT_TRUE(Marked(ui.textJSONSave));

    // Back to GET, the start JSON is no longer required and loses its mark, while the save event
    // keeps its own.
    ui.cmbMethodStart->setCurrentIndex(0);
    EXPECT_FALSE(Marked(ui.textJSONStart));
    EXPECT_TRUE(Marked(ui.textJSONSave));
    EXPECT_TRUE(boxes->Texts().empty());

    // Switching tracking off clears every mark; saving then checks nothing.
    ui.txtURLStart->clear();
    EXPECT_TRUE(Marked(ui.txtURLStart));
    ui.checkActivateEvent->setChecked(false);
    EXPECT_FALSE(ui.frEvents->isEnabled());
    // The casts give both pointers one type, which the braced list needs. The two fields stand for
    // both kinds of mark, address and JSON.
    for (const QWidget* field : {static_cast<QWidget*>(ui.txtURLStart), static_cast<QWidget*>(ui.textJSONSave)})
        EXPECT_FALSE(Marked(field)) << field->objectName().toStdString();
    ui.btnSave->click();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(ProductionTrackingSettings().TrackingOn());
    // The cleared address is stored even though it would be refused while tracking is on.
    EXPECT_TRUE(ProductionTrackingSettings().StartUrl().isEmpty());
}

TEST(TrackingDialog, CancelStoresNothing)
{
    StoreSettings(true, 1, QStringLiteral("http://mes/s"), QStringLiteral("{}"), 1, QStringLiteral("http://mes/v"),
                  QStringLiteral("{}"));
    const Stored before = Stored::Read();
    ProductionTracking dialog(nullptr);
    // All seven values differ from the stored ones, so even a single field written on Cancel would
    // make the snapshots unequal.
    Fill(dialog.Form(), {false, 0, QString(), QString(), 3, QStringLiteral("x"), QStringLiteral("y")});
    dialog.Form().btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(Stored::Read() == before);
}

} // namespace
