/*
 * Checks the user guide twice over: as Markdown files on disk, whose links are picked out with a
 * regular expression, and as pages loaded into the guide window. The folder is derived from the
 * same index path the window is opened with, so both views concern the same files. The page test
 * makes one row per file found in that folder, so a new page is covered without a change here.
 */
#include "settings/settings_store.h"
#include "shell/guide_window.h"
#include "shell/mdi_main.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

QString Guide_Folder() { return QFileInfo(Guide_Index(Program_Folder())).absolutePath(); }

// A file that cannot be opened gives the same empty string as an empty file, and Targets then
// finds no links in it.
QString Read_Text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The targets of a page's Markdown links; pictures when `pictures` is set, pages otherwise.
QStringList Targets(const QString& text, bool pictures)
{
    // Group 1 holds the optional exclamation mark and group 2 everything up to the closing
    // parenthesis: "![Pot](pot.png)" gives "!" and "pot.png", "[Menu](menu.md)" gives an empty
    // group and "menu.md".
    static const QRegularExpression link(QStringLiteral("(!?)\\[[^\\]]*\\]\\(([^)]+)\\)"));
    QStringList targets;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty() == pictures)
            targets << m.captured(2);
    }
    return targets;
}

}

class tstGuide : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row; when it fails, Qt Test does not run the test body.
    void init() { QVERIFY2(QFileInfo(Guide_Index(Program_Folder())).isFile(), qPrintable(Guide_Index(Program_Folder()))); }

    // F1 from the main window opens the guide at its contents, once.
    void F1_Opens_The_Guide()
    {
        mdiMain main;
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F1);
        frmGuide* guide = main.Guide_Window();
        QVERIFY(guide);
        QVERIFY(guide->isVisible());
        QCOMPARE(guide->windowTitle(), QStringLiteral("Руководство пользователя"));
        QCOMPARE(guide->Browser()->source(), QUrl::fromLocalFile(Guide_Index(Program_Folder())));
        QVERIFY(guide->Browser()->toPlainText().startsWith(QStringLiteral("Руководство пользователя «Колмирт»")));
        QVERIFY(!guide->Back_Action()->isEnabled());

        // The guide may have taken the activation, and the shortcut belongs to the main window, so
        // that is made active again before the second key press.
        main.activateWindow();
        QTest::keyClick(&main, Qt::Key_F1);
        QCOMPARE(main.Guide_Window(), guide);
    }

    // Following a link, then back, forward and to the contents again.
    void Walking_The_Pages()
    {
        frmGuide guide(Guide_Index(Program_Folder()));
        QTextBrowser* browser = guide.Browser();
        const QUrl index = browser->source();
        // Resolving replaces the last part of the index address, as a relative link in the page
        // would: /guide/index.md becomes /guide/menu.md.
        browser->setSource(index.resolved(QUrl(QStringLiteral("menu.md"))));
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Окно «Меню»")));
        QVERIFY(guide.Back_Action()->isEnabled());
        guide.Back_Action()->trigger();
        QCOMPARE(browser->source(), index);
        QVERIFY(guide.Forward_Action()->isEnabled());
        guide.Forward_Action()->trigger();
        QCOMPARE(browser->source().fileName(), QStringLiteral("menu.md"));
        guide.Contents_Action()->trigger();
        QCOMPARE(browser->source(), index);
    }

    // Every page opens with its title, reaches the contents and is reached from them; every
    // link leads to a page of the guide and every picture shows.
    void Every_Page_And_Picture_data()
    {
        QTest::addColumn<QString>("page");
        const QStringList pages = QDir(Guide_Folder()).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
        // Fails when the folder holds fewer than six pages, where the rows alone would pass with
        // little checked.
        QVERIFY(pages.size() > 5);
        for (const QString& page : pages)
            QTest::newRow(qPrintable(page)) << page;
    }
    void Every_Page_And_Picture()
    {
        QFETCH(QString, page);
        const QString path = QDir(Guide_Folder()).filePath(page);
        const QString text = Read_Text(path);
        frmGuide guide(path);
        QTextBrowser* browser = guide.Browser();
        QCOMPARE(browser->document()->begin().blockFormat().headingLevel(), 1);

        const QStringList index_links = Targets(Read_Text(Guide_Index(Program_Folder())), false);
        // The contents page is exempt, as it need not link to itself.
        if (page != QLatin1String("index.md")) {
            QVERIFY2(index_links.contains(page), "the contents do not list the page");
            QVERIFY2(Targets(text, false).contains(QStringLiteral("index.md")), "the page has no way back");
        }
        for (const QString& target : Targets(text, false)) {
            // A colon marks an address with a scheme, such as "mailto:".
            QVERIFY2(!target.contains(QLatin1Char(':')), qPrintable(target + QStringLiteral(" leaves the guide")));
            QVERIFY2(QFileInfo(QDir(Guide_Folder()).filePath(target)).isFile(), qPrintable(target));
        }
        for (const QString& picture : Targets(text, true)) {
            // The browser may hand back either the file's raw bytes or a ready image, so both are
            // turned into a QImage; data that cannot be decoded leaves it null.
            const QVariant loaded =
                browser->loadResource(QTextDocument::ImageResource, browser->source().resolved(QUrl(picture)));
            QImage image;
            if (loaded.typeId() == QMetaType::QByteArray)
                image = QImage::fromData(loaded.toByteArray());
            else
                image = loaded.value<QImage>();
            QVERIFY2(!image.isNull(), qPrintable(picture));
            QVERIFY2(image.width() <= 1100, qPrintable(picture + QStringLiteral(" is wider than a page")));
        }
    }

    // A guide that is not there is said so in the standard error box.
    void Missing_Guide()
    {
        mdiMain main;
        clsTest_Messages messages;
        main.Show_Guide(QStringLiteral("/nonexistent/guide/index.md"));
        // Comparing with a one-element list also proves that exactly one message was shown.
        QCOMPARE(messages.Texts(), QStringList{QStringLiteral("Руководство пользователя не найдено:\n"
                                                              "/nonexistent/guide/index.md\nmdiMain\nShow_Guide\nКод: 0")});
        QCOMPARE(messages.Boxes[0].Icon, Msg_Icon::Critical);
        QCOMPARE(main.Guide_Window(), nullptr);
    }
};

QTEST_MAIN(tstGuide)
#include "test_guide.moc"
