// The pictures of the user guide, taken from the program itself: this file is linked with the
// program's own main() and libraries, and once the main window shows it walks the program as a
// user would. It opens each menu of the main window, runs each enabled command and takes the
// window that command opens (a child window, a window of its own or a dialog, which it then
// cancels), composes a menu in the menu window and runs its costing cards, menu sheet and price
// correction, reads a stored menu back and re-costs it after a dearer delivery, and takes the
// product and recipe windows again at a larger size. Run it on a display with fresh demo bases
// (scripts/guide-screenshots.sh does that: the walk records a delivery in them); the pictures go
// to the folder named by KOLMIRT_SHOTS_DIR, and the program then ends.

#include "controls/popup_menu.h"
#include "menu/frm_menu.h"
#include "menu/menu_commands.h"
#include "products/frm_prod_new.h"
#include "products/product_store.h"
#include "recipes/frm_import.h"
#include "recipes/recipe_edit_store.h"
#include "shell/mdi_main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

QString Shots_Folder() { return qEnvironmentVariable("KOLMIRT_SHOTS_DIR"); }

void Say(const QString& text)
{
    std::fprintf(stderr, "guide shots: %s\n", qUtf8Printable(text));
}

// Lets the program work for a while: layouts settle, windows paint, the office answers.
void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Pictures wider than a page of the guide are scaled down to it.
constexpr int Page_Width = 960;

void Save(QPixmap picture, const QString& name)
{
    if (picture.width() > Page_Width)
        picture = picture.scaledToWidth(Page_Width, Qt::SmoothTransformation);
    const QString path = QDir(Shots_Folder()).filePath(name + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(path))
        Say(QStringLiteral("could not save %1").arg(path));
    else
        Say(QStringLiteral("%1 (%2x%3)").arg(path).arg(picture.width()).arg(picture.height()));
}

// What the screen shows in a rectangle, pop-up menus and other programs' windows included.
QPixmap Screen_Part(const QRect& rect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height());
}

QPixmap Screen_Of(const QWidget* widget)
{
    return Screen_Part(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

// A file name from an action's or a window's name.
QString Name_Of(const QObject* object, const QString& fallback)
{
    return object->objectName().isEmpty() ? fallback : object->objectName();
}

// A dialog or a pop-up menu that a command opens runs its own event loop; this takes its
// picture and cancels it from within that loop.
class clsDialog_Taker : public QObject
{
public:
    clsDialog_Taker()
    {
        m_Timer.setInterval(100);
        connect(&m_Timer, &QTimer::timeout, this, [this] { Look(); });
        m_Timer.start();
    }
    // The name the next dialog's picture gets. A pop-up menu is taken only when one is
    // expected, together with the window it belongs to.
    void Expect(const QString& name, QWidget* popup_window = nullptr)
    {
        m_Name = name;
        m_Popup_Window = popup_window;
    }

private:
    void Look()
    {
        QWidget* open = m_Popup_Window ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (!open || open->inherits("QMdiSubWindow")) {
            m_Seen = nullptr;
            return;
        }
        if (open != m_Seen) {
            m_Seen = open;
            m_Since.start();
            return;
        }
        if (m_Since.elapsed() < 800)
            return;
        QPixmap picture = Screen_Of(open);
        if (m_Popup_Window)
            picture = Screen_Part(QRect(m_Popup_Window->mapToGlobal(QPoint(0, 0)), m_Popup_Window->size())
                                      .united(QRect(open->mapToGlobal(QPoint(0, 0)), open->size())));
        Save(picture, m_Name.isEmpty() ? Name_Of(open, QStringLiteral("dialog")) : m_Name);
        m_Name.clear();
        m_Popup_Window = nullptr;
        m_Seen = nullptr;
        if (auto* edit = open->findChild<QLineEdit*>())
            edit->clear();
        open->close();
    }

    QTimer m_Timer;
    QPointer<QWidget> m_Seen;
    QPointer<QWidget> m_Popup_Window;
    QElapsedTimer m_Since;
    QString m_Name;
};

QList<QWidget*> Shown_Top_Levels()
{
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !widget->inherits("QMenu"))
            shown << widget;
    }
    return shown;
}

// Commands that end the program are not run.
bool Ends_The_Program(const QAction* action)
{
    return action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Q) || action->text() == QStringLiteral("В&ыход");
}

void Show_Menus(mdiMain& main)
{
    for (QAction* entry : main.menuBar()->actions()) {
        QMenu* menu = entry->menu();
        if (!menu)
            continue;
        main.menuBar()->setActiveAction(entry);
        Wait(400);
        const QRect area = main.menuBar()->actionGeometry(entry).united(
            QRect(menu->mapTo(&main, QPoint(0, 0)), menu->size()));
        Save(Screen_Part(QRect(main.mapToGlobal(QPoint(0, 0)), area.bottomRight() + QPoint(40, 20))),
             QStringLiteral("menu-") + Name_Of(menu, entry->text()));
        menu->hide();
        Wait(200);
    }
}

void Select(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->setCurrentItem(item);
    Wait(150);
}

// The child of a browser node whose text begins with `name` (the tree adds the output).
QTreeWidgetItem* Child_Named(QTreeWidgetItem* node, const QString& name)
{
    for (int n = 0; node && n < node->childCount(); ++n) {
        if (node->child(n)->text(0).startsWith(name))
            return node->child(n);
    }
    return nullptr;
}

const QString General_Base = QStringLiteral("Сборник рецептур (общепит)");
const QString School_Base = QStringLiteral("Школьное питание");
const QString Dish_Without_Price = QStringLiteral("Салат фруктовый");

// The menu window's trees and commands, found by their object names.
QTreeWidget* Tree_Of(const frmMenu& menu, const char* name) { return menu.findChild<QTreeWidget*>(QString::fromLatin1(name)); }
clsMenu_Commands* Commands_Of(const frmMenu& menu) { return menu.findChild<clsMenu_Commands*>(QStringLiteral("Menu_Commands")); }

// A menu as the first steps of the guide compose it: two dishes of the first base and one of
// the school base in the first variant, one dish in the second, and last the school's fruit
// salad, whose mint has never been delivered, so that the tree and the status line show a dish
// without a price.
void Compose_Menu(frmMenu& menu)
{
    QTreeWidget* browser = Tree_Of(menu, "trvBl");
    QTreeWidget* tree = Tree_Of(menu, "trvMenu");
    if (browser->topLevelItemCount() == 0 || tree->topLevelItemCount() < 2)
        return;
    QTreeWidgetItem* root = browser->topLevelItem(0);
    struct clsPick
    {
        QString Base, Dish;
        int Variant;
    };
    const QList<clsPick> dishes = {{General_Base, QStringLiteral("Борщ с капустой и картофелем"), 0},
                                   {General_Base, QStringLiteral("Кофейный напиток с молоком"), 0},
                                   {School_Base, QStringLiteral("Каша манная молочная жидкая"), 0},
                                   {General_Base, QStringLiteral("Котлеты рубленые из говядины"), 1},
                                   {School_Base, Dish_Without_Price, 0}};
    for (const clsPick& pick : dishes) {
        QTreeWidgetItem* base = Child_Named(root, pick.Base);
        if (!base) {
            Say(QStringLiteral("no recipe base %1").arg(pick.Base));
            continue;
        }
        Select(browser, base);
        base->setExpanded(true);
        QTreeWidgetItem* dish = Child_Named(base, pick.Dish);
        if (!dish) {
            Say(QStringLiteral("no dish %1").arg(pick.Dish));
            continue;
        }
        Select(browser, dish);
        Select(tree, tree->topLevelItem(pick.Variant));
        menu.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
        Wait(300);
    }
    tree->expandAll();
    // The first base's first dish selected, its products shown in the browser.
    for (int n = 0; n < root->childCount(); ++n)
        root->child(n)->setExpanded(false);
    if (QTreeWidgetItem* base = Child_Named(root, General_Base)) {
        base->setExpanded(true);
        if (QTreeWidgetItem* dish = base->child(0)) {
            Select(browser, dish);
            dish->setExpanded(true);
            browser->scrollToItem(base, QAbstractItemView::PositionAtTop);
        }
    }
    Wait(300);
}

// The dish of the menu tree whose text begins with `name`.
QTreeWidgetItem* Menu_Dish_Named(QTreeWidget* tree, const QString& name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->childCount() == 0 && (*it)->parent() && (*it)->parent()->parent()
            && (*it)->text(0).startsWith(name))
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* First_Dish(QTreeWidget* tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->childCount() == 0 && (*it)->parent() && (*it)->parent()->parent())
            return *it;
    }
    return nullptr;
}

// The windows whose grids need room, also at a size a user would pull them to; one with a tree
// of recipe bases shows its first dish.
void Large(mdiMain& main, QMdiSubWindow& window, const QString& name)
{
    window.showNormal();
    window.setGeometry(QRect(QPoint(0, 0), QSize(920, 600)).intersected(main.Mdi_Area()->viewport()->rect()));
    Wait(800);
    if (auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("trvBl")); tree && tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        if (root->childCount() > 0) {
            QTreeWidgetItem* base = root->child(0);
            Select(tree, base);
            base->setExpanded(true);
            Wait(300);
            if (base->childCount() > 0)
                Select(tree, base->child(0));
            Wait(500);
        }
    }
    Save(window.grab(), name + QStringLiteral("-large"));
}

// What the screen shows of a widget together with the tooltip shown over it.
QPixmap With_Tooltip(const QWidget* widget)
{
    QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->inherits("QTipLabel"))
            area = area.united(top->geometry().adjusted(-4, -4, 4, 4));
    }
    return Screen_Part(area);
}

// The left part of the main window's status line, as far as its text goes.
QPixmap Status_Line_Shot(mdiMain& main)
{
    auto* label = main.findChild<QLabel*>(QStringLiteral("lblStatus"));
    if (!label)
        return {};
    QWidget* strip = label->parentWidget();
    const int width = std::min(strip->width(), label->x() + label->sizeHint().width() + 24);
    return strip->grab(QRect(0, 0, std::max(width, 320), strip->height()));
}

// A stored menu read back into an empty menu window, then a delivery of beef dearer than the
// one the menu was costed with, and the menu re-costed at today's prices.
void Recost(mdiMain& main, frmMenu& menu, clsDialog_Taker& dialogs)
{
    Commands_Of(menu)->Clear_Menu(false);
    Wait(300);
    QComboBox* dates = menu.findChild<QComboBox*>(QStringLiteral("cboMenu"));
    if (dates->count() == 0) {
        Say(QStringLiteral("no stored menu to read back"));
        return;
    }
    dates->setCurrentIndex(0);
    Commands_Of(menu)->cmdReadMenu_Click();
    Wait(500);
    Tree_Of(menu, "trvMenu")->expandAll();

    std::optional<qlonglong> supplier, unit;
    for (const clsNamed_Row& row : Read_Suppliers())
        if (row.Name.contains(QStringLiteral("Мясокомбинат")))
            supplier = row.ID;
    for (const clsNamed_Row& row : Read_Units())
        if (row.Name == QStringLiteral("кг"))
            unit = row.ID;
    if (!supplier || !unit) {
        Say(QStringLiteral("no supplier or unit for the new delivery"));
        return;
    }
    clsDelivery beef;
    beef.Code = 20;
    beef.Supplier = *supplier;
    beef.Kol = 30;
    beef.Price = 589;
    beef.Date = QDate::currentDate();
    beef.Unit = *unit;
    Add_Delivery(beef);

    dialogs.Expect(QStringLiteral("frmMenu-recost-message"));
    QTimer::singleShot(0, &menu, [&menu] { Commands_Of(menu)->Recost_Command(); });
    Wait(1500);
    Tree_Of(menu, "trvMenu")->expandAll();
    if (QTreeWidgetItem* dish = Menu_Dish_Named(Tree_Of(menu, "trvMenu"), QStringLiteral("Гуляш из говядины")))
        Select(Tree_Of(menu, "trvMenu"), dish);
    Wait(300);
    Save(menu.grab(), QStringLiteral("frmMenu-recost"));
    Save(Status_Line_Shot(main), QStringLiteral("status-recost"));

    // Closing the window with the re-costed menu unsaved asks; the question is cancelled and
    // the menu cleared, so that the window then closes without one.
    dialogs.Expect(QStringLiteral("frmMenu-close-question"));
    QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
    Wait(2000);
    Commands_Of(menu)->Clear_Menu(false);
    Wait(300);
}

// The product window's new delivery, and a product that was never delivered (the demo bases'
// mint, code 68), which says that it has no price.
void Product_Window(frmProdNew& products, clsDialog_Taker& dialogs)
{
    dialogs.Expect(QStringLiteral("delivery"));
    QTimer::singleShot(0, &products, [&products] {
        products.findChild<clsPopup_Menu*>(QStringLiteral("cPPrice"))->Choose(frmProdNew::Delivery_Add);
    });
    Wait(2000);
    if (!Go_To_Product(68)) {
        Say(QStringLiteral("no product 68"));
        return;
    }
    products.Show_Act_Prod();
    products.Button();
    Wait(500);
    Save(products.grab(), QStringLiteral("product-no-price"));
}

// The import of technological cards into the first recipe base, from a small file made here:
// a dish whose products are found by code and by name, one with a product the base lacks, and
// one the base has already. Its two steps are taken; nothing is imported.
void Recipe_Import(QWidget& recipes)
{
    std::optional<Recipe_Base> base;
    for (const Recipe_Base& candidate : Load_Bases())
        if (candidate.Name == General_Base)
            base = candidate;
    if (!base) {
        Say(QStringLiteral("no recipe base %1").arg(General_Base));
        return;
    }
    const QString path = QDir(Shots_Folder()).filePath(QStringLiteral("Технологические карты.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Say(QStringLiteral("could not write %1").arg(path));
        return;
    }
    file.write(QStringLiteral("Блюдо;Выход;Код блюда;Код продукта;Продукт;Брутто;Нетто\n"
                              "Пюре морковное;150;301;2;;120;96\n"
                              ";;;28;;30;30\n"
                              ";;;30;;5;5\n"
                              ";;;;Соль поваренная пищевая йодированная;1;1\n"
                              "Суп-пюре из шпината;250;302;;Шпинат свежий;80;64\n"
                              ";;;28;;60;60\n"
                              "Борщ с капустой и картофелем;250/10;110;3;;50;40\n")
                   .toUtf8());
    file.close();

    frmImport import(*base, &recipes);
    import.resize(800, 520);
    import.show();
    Wait(300);
    if (!import.Open_File(path))
        return;
    Wait(500);
    Save(import.grab(), QStringLiteral("import-file"));
    if (!import.Next())
        return;
    Wait(500);
    import.grdDishes()->selectRow(1);
    Wait(300);
    Save(import.grab(), QStringLiteral("import-plan"));
    import.close();
    Wait(300);
}

void Menu_Window(mdiMain& main, frmMenu& menu, clsDialog_Taker& dialogs)
{
    // A size at which the whole menu reads, as a user would pull the window to.
    menu.showNormal();
    menu.setGeometry(QRect(QPoint(0, 0), QSize(920, 600)).intersected(main.Mdi_Area()->viewport()->rect()));
    Wait(500);
    Compose_Menu(menu);
    Save(menu.grab(), QStringLiteral("frmMenu-composed"));
    Save(main.grab(), QStringLiteral("main-menu"));
    Save(Status_Line_Shot(main), QStringLiteral("status-no-price"));

    // The dish without a price, with the tooltip that names its products.
    if (QTreeWidgetItem* dish = Menu_Dish_Named(Tree_Of(menu, "trvMenu"), Dish_Without_Price)) {
        QTreeWidget* tree = Tree_Of(menu, "trvMenu");
        Select(tree, dish);
        tree->scrollToItem(dish);
        const QRect rect = tree->visualItemRect(dish);
        QToolTip::showText(tree->viewport()->mapToGlobal(QPoint(rect.left() + 60, rect.center().y())), dish->toolTip(0),
                           tree->viewport());
        Wait(800);
        Save(With_Tooltip(tree), QStringLiteral("frmMenu-no-price"));
        QToolTip::hideText();
        Wait(300);
    }

    QTreeWidgetItem* dish = First_Dish(Tree_Of(menu, "trvMenu"));
    if (!dish)
        return;
    Select(Tree_Of(menu, "trvMenu"), dish);
    // The pop-up menu of the menu tree, open where the dish is.
    const QPoint at = Tree_Of(menu, "trvMenu")->visualItemRect(dish).center();
    dialogs.Expect(QStringLiteral("frmMenu-popup"), &menu);
    QTimer::singleShot(0, &menu, [&menu, at] { Commands_Of(menu)->Show_Popup(at); });
    Wait(2000);

    dialogs.Expect(QStringLiteral("price-correction"));
    QTimer::singleShot(0, &menu, [&menu] { Commands_Of(menu)->cPMenu_Click(clsMenu_Commands::Item_CorPrice); });
    Wait(2000);

    // The list of stored menus, open; taken before the office's windows cover the screen.
    QComboBox* dates = menu.findChild<QComboBox*>(QStringLiteral("cboMenu"));
    dialogs.Expect(QStringLiteral("frmMenu-dates"), &menu);
    QTimer::singleShot(0, dates, [dates] { dates->showPopup(); });
    Wait(2000);

    // The costing cards of the first dish and of the dish without a price, and the menu sheets:
    // the office stores them as PDF in the export folder, where the script renders them.
    Select(Tree_Of(menu, "trvMenu"), First_Dish(Tree_Of(menu, "trvMenu")));
    Commands_Of(menu)->cPMenu_Click(clsMenu_Commands::Item_Export_Calc_Excel);
    Wait(3000);
    Save(Screen_Part(main.screen()->geometry()), QStringLiteral("card-in-calc"));
    if (QTreeWidgetItem* no_price = Menu_Dish_Named(Tree_Of(menu, "trvMenu"), Dish_Without_Price)) {
        Select(Tree_Of(menu, "trvMenu"), no_price);
        Commands_Of(menu)->cPMenu_Click(clsMenu_Commands::Item_Export_Calc_Excel);
        Wait(3000);
    }
    Commands_Of(menu)->cPMenu_Click(clsMenu_Commands::Item_Export_Menu_Excel);
    Wait(3000);

    Recost(main, menu, dialogs);
}

void Walk()
{
    mdiMain* main = Main_Window();
    if (!main)
        return;
    // Without a window manager nothing maximises the main window: it is given the screen.
    main->setGeometry(main->screen()->availableGeometry());
    Wait(800);
    clsDialog_Taker dialogs;
    Save(main->grab(), QStringLiteral("main"));
    Show_Menus(*main);

    for (QAction* entry : main->menuBar()->actions()) {
        QMenu* menu = entry->menu();
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu() || !action->isVisible() || !action->isEnabled()
                || Ends_The_Program(action))
                continue;
            const QString name = Name_Of(action, action->text());
            Say(QStringLiteral("running %1").arg(action->text()));
            const QList<QMdiSubWindow*> children = main->Mdi_Area()->subWindowList();
            const QList<QWidget*> windows = Shown_Top_Levels();
            dialogs.Expect(name);
            QTimer::singleShot(0, action, &QAction::trigger);
            Wait(1500);
            for (QMdiSubWindow* child : main->Mdi_Area()->subWindowList()) {
                if (children.contains(child))
                    continue;
                Save(child->grab(), name);
                if (auto* menu_window = qobject_cast<frmMenu*>(child))
                    Menu_Window(*main, *menu_window, dialogs);
                else if (child->inherits("frmProdNew") || child->inherits("frmRecipes"))
                    Large(*main, *child, name);
                if (auto* products = dynamic_cast<frmProdNew*>(child))
                    Product_Window(*products, dialogs);
                if (child->inherits("frmRecipes"))
                    Recipe_Import(*child);
                child->close();
                Wait(300);
            }
            for (QWidget* window : Shown_Top_Levels()) {
                if (windows.contains(window) || window == main)
                    continue;
                Save(window->grab(), name);
                window->close();
                Wait(300);
            }
        }
    }
    Say(QStringLiteral("done"));
    main->close();
}

// Waits for the main window of the start-up, then walks.
void Start_Walk()
{
    if (Shots_Folder().isEmpty()) {
        Say(QStringLiteral("KOLMIRT_SHOTS_DIR names no folder"));
        return;
    }
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        mdiMain* main = Main_Window();
        if (!main || !main->isVisible() || QApplication::activeModalWidget())
            return;
        poll->stop();
        poll->deleteLater();
        Walk();
    });
    poll->start();
}

}

Q_COREAPP_STARTUP_FUNCTION(Start_Walk)
