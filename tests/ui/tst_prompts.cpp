// The standard prompts, answered with keys as a user would.
#include "dialogs/prompts.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `answer` on the modal box once it is open.
void WhenOpen(std::function<void(QWidget*)> answer)
{
    // The zero-delay timer is posted before the prompt's blocking call, so it fires from inside
    // the prompt's own modal loop, while its box is the active modal widget. Each prompt call
    // below therefore needs its own WhenOpen first.
    QTimer::singleShot(0, [answer] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        answer(box);
    });
}

}  // namespace

class TestPrompts : public QObject {
    Q_OBJECT

private:
    // One instance serves every slot.
    TQtPrompts prompts_;

private slots:
    void confirmIsYesByDefaultAndEscapeAnswersNo()
    {
        QString title, text;
        WhenOpen([&](QWidget* box) {
            title = box->windowTitle();
            // Title and text are copied out while the box is still open, and compared only after
            // Confirm has returned.
            text = static_cast<QMessageBox*>(box)->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Return picks the default button, which makes Confirm return true; Escape answers no.
        QVERIFY(prompts_.Confirm("Delete section TOOLS ?"));
        QCOMPARE(title, QString("Confirm"));
        QCOMPARE(text, QString("Delete section TOOLS ?"));

        WhenOpen([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QVERIFY(!prompts_.Confirm("Delete section TOOLS ?"));
    }

    void closeUnsavedOffersCloseOrCancel()
    {
        QString title, text;
        QStringList buttons;
        WhenOpen([&](QWidget* box) {
            auto* message = static_cast<QMessageBox*>(box);
            title = message->windowTitle();
            text = message->text();
            for (QAbstractButton* button : message->buttons()) buttons << button->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QVERIFY(!prompts_.ConfirmCloseUnsaved("Unable to write to f.INI.\r\n\r\nClose?"));
        QCOMPARE(title, QString("Quorvel"));
        // The CR LF pairs of the message come out as plain line feeds.
        QCOMPARE(text, QString("Unable to write to f.INI.\n\nClose?"));
        // Sorted, so the check does not depend on the order in which the style lays out the
        // buttons.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Close Without Saving"}));

        WhenOpen([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QVERIFY(!prompts_.ConfirmCloseUnsaved("x"));  // Cancel is the default

        WhenOpen([](QWidget* box) {
            for (QAbstractButton* button : static_cast<QMessageBox*>(box)->buttons())
                if (button->text() == "Close Without Saving") QTest::mouseClick(button, Qt::LeftButton);
        });
        // Only a click on the button that closes without saving makes the call return true.
        QVERIFY(prompts_.ConfirmCloseUnsaved("x"));
    }

    void errorBoxShowsBothLines()
    {
        QString title, text;
        int buttons = 0;
        WhenOpen([&](QWidget* box) {
            auto* message = static_cast<QMessageBox*>(box);
            title = message->windowTitle();
            text = message->text();
            buttons = message->buttons().size();
            QTest::keyClick(box, Qt::Key_Return);
        });
        prompts_.ErrorBox("No Section was selected.\r\nSelect a Section to continue...");
        QCOMPARE(title, QString("Error"));
        QCOMPARE(text, QString("No Section was selected.\nSelect a Section to continue..."));
        // A single button, so Return just closes the box.
        QCOMPARE(buttons, 1);
    }

    void inputQueryPresetSelectedAndLimited()
    {
        std::string value = "Name=John";
        QString title, label, selected;
        WhenOpen([&](QWidget* box) {
            title = box->windowTitle();
            label = box->findChild<QLabel*>()->text();
            auto* edit = box->findChild<QLineEdit*>();
            selected = edit->selectedText();
            // 300 characters are typed but only 255 arrive in value, while the longer preset below
            // passes whole; the limit is therefore on typing.
            QTest::keyClicks(edit, QString(300, 'x'));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QVERIFY(prompts_.InputQuery("Change values", "New value", value));
        QCOMPARE(title, QString("Change values"));
        QCOMPARE(label, QString("New value"));
        QCOMPARE(selected, QString("Name=John"));
        QCOMPARE(value, std::string(255, 'x'));

        // A longer preset is not cut, and comes back whole.
        const std::string longLine = "path=" + std::string(400, 'p');
        value = longLine;
        WhenOpen([](QWidget* box) { QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return); });
        QVERIFY(prompts_.InputQuery("Change values", "New value", value));
        QCOMPARE(value, longLine);

        // Bytes that are no valid text in the local encoding survive an unchanged OK.
        value = "name=M\xFCller";
        WhenOpen([](QWidget* box) { QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return); });
        QVERIFY(prompts_.InputQuery("Change values", "New value", value));
        QCOMPARE(value, std::string("name=M\xFCller"));

        WhenOpen([](QWidget* box) { QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Escape); });
        // Escape cancels the query, and InputQuery returns false.
        QVERIFY(!prompts_.InputQuery("Change values", "New value", value));
    }
};

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
