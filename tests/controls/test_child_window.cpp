// The window helper on a small window of its own, as the next windows will use it.

#include "controls/child_window.h"
#include "controls/twips.h"

#include "model/error.h"
#include "settings/settings_store.h"
#include "support/test_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

const QString Sample_Caption = QStringLiteral("Поставщики");

// A label with its text box, a button and a tree; the layout rules keep the tree filling the
// client area below the text box and the button at the bottom right.
class frmSample : public clsChild_Window
{
public:
    explicit frmSample(QWidget* parent = nullptr) : clsChild_Window(Sample_Caption, "frmSample", {6000, 4500}, parent)
    {
        lblName = new QLabel(QStringLiteral("&Имя"), Client());
        txtName = new QLineEdit(Client());
        lblName->setBuddy(txtName);
        cmdAdd = new QPushButton(QStringLiteral("&Добавить"), Client());
        trvList = new QTreeWidget(Client());
        trvList->setHeaderHidden(true);
        Fit_Tree_Column(trvList);
        Place(lblName, 120, 120);
        Place(txtName, 900, 90, 3000, 285);
        Place(cmdAdd, 4000, 3800, 1500, 375);
        Place(trvList, 120, 500, 5000, 3000);
        Collect_Access_Keys();
        Restore_Geometry();
        Lay_Out();
    }

    QLabel* lblName;
    QLineEdit* txtName;
    QPushButton* cmdAdd;
    QTreeWidget* trvList;
    int Layouts = 0;
    bool Fail = false;

protected:
    void Form_Resize() override
    {
        ++Layouts;
        Set_Left(cmdAdd, Client_Width() - W(cmdAdd) - 120);
        Set_Top(cmdAdd, Client_Height() - H(cmdAdd) - 120);
        Set_Width(trvList, Client_Width() - 2 * L(trvList));
        Set_Height(trvList, T(cmdAdd) - T(trvList) - 120);
        if (Fail)
            throw clsError(7, QStringLiteral("сбой"));
    }
};

}

class tstChild_Window : public QObject
{
    Q_OBJECT

    std::unique_ptr<clsTemp_Settings> m_Settings;
    std::unique_ptr<QMainWindow> m_Main;
    QMdiArea* m_Area = nullptr;
    clsTest_Messages m_Messages;

    frmSample* Open()
    {
        auto* window = new frmSample;
        m_Area->addSubWindow(window);
        window->show();
        return window;
    }

    static QString Stored(const QString& key) { return Reg_Get_Section(Sample_Caption, key, QStringLiteral("нет")); }

private slots:
    void init()
    {
        m_Settings = std::make_unique<clsTemp_Settings>();
        m_Main = std::make_unique<QMainWindow>();
        m_Main->menuBar()->addMenu(QStringLiteral("&Действия"))->addAction(QStringLiteral("Что-то"));
        m_Area = new QMdiArea;
        m_Main->setCentralWidget(m_Area);
        m_Main->resize(1200, 900);
        m_Main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Main.get()));
        m_Messages.Clear();
    }
    void cleanup()
    {
        m_Main.reset();
        m_Settings.reset();
    }

    void First_Showing_data()
    {
        QTest::addColumn<QStringList>("stored");   // WindowState, Height, Width, Top, Left
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("nothing stored") << QStringList() << false << QRect(0, 0, 5655, 4755);
        QTest::newRow("stored") << QStringList{"0", "5000", "7500", "600", "900"} << false << QRect(900, 600, 7500, 5000);
        QTest::newRow("maximised") << QStringList{"2", "5000", "7500", "600", "900"} << true << QRect();
    }
    void First_Showing()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, maximised);
        QFETCH(QRect, twips);
        const QStringList keys{"WindowState", "Height", "Width", "Top", "Left"};
        for (qsizetype i = 0; i < stored.size(); ++i)
            Reg_Save_Section(Sample_Caption, keys[i], stored[i]);
        frmSample* window = Open();
        QCOMPARE(window->windowTitle(), Sample_Caption);
        QCOMPARE(window->isMaximized(), maximised);
        if (!maximised) {
            QCOMPARE(window->geometry(), QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                                               Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height())));
            // Showing a window does not store the geometry it was given.
            QCOMPARE(Stored(QStringLiteral("Width")), stored.isEmpty() ? QStringLiteral("нет") : stored[2]);
        }
        // The rules have run for the size the window was given.
        QCOMPARE(window->cmdAdd->geometry().bottomRight() + QPoint(1, 1) + QPoint(Twips_To_Pixels(120), Twips_To_Pixels(120)),
                 QPoint(window->Client()->width(), window->Client()->height()));
    }

    void Stored_When_Changed()
    {
        frmSample* window = Open();
        window->setGeometry(Twips_To_Pixels(300), Twips_To_Pixels(450), Twips_To_Pixels(9000), Twips_To_Pixels(6000));
        QCOMPARE(Stored(QStringLiteral("Left")), QStringLiteral("300"));
        QCOMPARE(Stored(QStringLiteral("Top")), QStringLiteral("450"));
        QCOMPARE(Stored(QStringLiteral("Width")), QStringLiteral("9000"));
        QCOMPARE(Stored(QStringLiteral("Height")), QStringLiteral("6000"));
        QCOMPARE(Stored(QStringLiteral("WindowState")), QStringLiteral("0"));
        window->showMaximized();
        QCOMPARE(Stored(QStringLiteral("WindowState")), QStringLiteral("2"));
        window->close();

        // Opened again, it comes back where the user left it, maximised.
        frmSample* again = Open();
        QVERIFY(again->isMaximized());
    }

    // Left maximised, the window opens at the area's size without passing through its normal
    // size, its controls laid out for that size, with the main window's icon (its controls told
    // of it once at most, not at every showing maximising makes);
    // restored, it comes back to its normal geometry.
    void Maximised_At_Opening()
    {
        struct clsWatcher : QObject
        {
            QList<QSize> Sizes;
            int Icons = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Resize && watched->inherits("QMdiSubWindow"))
                    Sizes << static_cast<QResizeEvent*>(event)->size();
                if (event->type() == QEvent::WindowIconChange && !watched->inherits("QMdiSubWindow"))
                    ++Icons;
                return false;
            }
        } watcher;
        QPixmap red(16, 16);
        red.fill(Qt::red);
        m_Main->setWindowIcon(QIcon(red));
        Reg_Save_Section(Sample_Caption, QStringLiteral("WindowState"), QStringLiteral("2"));
        auto* window = new frmSample;
        window->installEventFilter(&watcher);
        window->Client()->installEventFilter(&watcher);
        m_Area->addSubWindow(window);
        window->show();
        QVERIFY(window->isMaximized());
        QCOMPARE(window->size(), m_Area->viewport()->size());
        for (const QSize& size : std::as_const(watcher.Sizes))
            QCOMPARE(size, m_Area->viewport()->size());
        QCOMPARE(window->trvList->width(), window->Client()->width() - 2 * window->trvList->x());
        QCOMPARE(window->windowIcon().cacheKey(), m_Main->windowIcon().cacheKey());
        QVERIFY(watcher.Icons <= 1);
        // Maximised in the main window, the window's icon is shown in its menu bar.
        QWidget* shown = nullptr;
        for (QWidget* w : m_Main->findChildren<QWidget*>())
            if (QByteArray(w->metaObject()->className()) == "QMdi::ControlLabel" && w->isVisible())
                shown = w;
        QVERIFY(shown);
        const QImage label = shown->grab().toImage();
        QCOMPARE(label.pixelColor(label.width() / 2, label.height() / 2), QColor(Qt::red));

        window->showNormal();
        QCOMPARE(window->geometry(), QRect(0, 0, Twips_To_Pixels(5655), Twips_To_Pixels(4755)));
        QCOMPARE(window->trvList->width(), window->Client()->width() - 2 * window->trvList->x());
        QCOMPARE(Stored(QStringLiteral("WindowState")), QStringLiteral("0"));
        QCOMPARE(Stored(QStringLiteral("Width")), QStringLiteral("5655"));
        QVERIFY(watcher.Icons <= 1);
        QCOMPARE(window->windowIcon().cacheKey(), m_Main->windowIcon().cacheKey());
    }

    // Activating the window or another changes no size: the rules do not run again for it,
    // but a position the window was moved to is stored then, as before.
    void Activation_Lays_Out_Nothing()
    {
        frmSample* window = Open();
        m_Area->setActiveSubWindow(window);
        const int layouts = window->Layouts;
        window->move(Twips_To_Pixels(600), Twips_To_Pixels(300));
        m_Area->setActiveSubWindow(nullptr);
        m_Area->setActiveSubWindow(window);
        QCOMPARE(window->Layouts, layouts);
        QCOMPARE(Stored(QStringLiteral("Left")), QStringLiteral("600"));
        QCOMPARE(Stored(QStringLiteral("Top")), QStringLiteral("300"));
        window->resize(Twips_To_Pixels(7000), Twips_To_Pixels(5000));
        QCOMPARE(window->Layouts, layouts + 1);
    }

    // A layout rule that fails shows the standard error box with the window's module and
    // leaves the window open; the rules before it have been applied.
    void Failing_Rule()
    {
        frmSample* window = Open();
        window->Fail = true;
        window->resize(Twips_To_Pixels(7000), Twips_To_Pixels(5000));
        QCOMPARE(m_Messages.Texts(), QStringList{QStringLiteral("сбой\nfrmSample\nForm_Resize\nКод: 7")});
        QCOMPARE(window->trvList->width(), window->Client()->width() - 2 * window->trvList->x());
        QVERIFY(window->isVisible());
    }

    // Too small for the tree: its size stays, the button is still placed.
    void Negative_Size_Skipped()
    {
        frmSample* window = Open();
        const QSize tree = window->trvList->size();
        window->resize(Twips_To_Pixels(300), Twips_To_Pixels(900));
        QCOMPARE(window->trvList->size(), tree);
        QCOMPARE(window->cmdAdd->geometry().bottom() + 1 + Twips_To_Pixels(120), window->Client()->height());
    }

    // The window's letters are its own while one of its controls has the focus, even where a
    // menu of the main window shares the letter.
    void Access_Keys()
    {
        frmSample* window = Open();
        int clicks = 0;
        connect(window->cmdAdd, &QPushButton::clicked, window, [&clicks] { ++clicks; });
        window->trvList->setFocus();
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(QChar(u'И').unicode()),
                            QStringLiteral("и"), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window->txtName);
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(QChar(u'Д').unicode()),
                            QStringLiteral("д"), Qt::AltModifier);
        QTRY_COMPARE(clicks, 1);
        QVERIFY(!m_Main->menuBar()->activeAction());
    }

    // The column is as wide as the longest row, or as the tree when the tree is wider.
    void Tree_Column_Fitted()
    {
        frmSample* window = Open();
        window->resize(Twips_To_Pixels(6000), Twips_To_Pixels(4500));
        auto* item = new QTreeWidgetItem(window->trvList, {QString(400, u'щ')});
        window->trvList->expandItem(item);
        const QAbstractItemView* view = window->trvList;
        QTRY_VERIFY(window->trvList->header()->sectionSize(0) >= view->sizeHintForColumn(0));
        QVERIFY(window->trvList->header()->sectionSize(0) > window->trvList->viewport()->width());
        item->setText(0, QStringLiteral("щ"));
        window->resize(Twips_To_Pixels(9000), Twips_To_Pixels(4500));
        QTRY_COMPARE(window->trvList->header()->sectionSize(0), window->trvList->viewport()->width());
    }
};

QTEST_MAIN(tstChild_Window)
#include "test_child_window.moc"
