/*
 * Checks the adapter that gives the items of a QTreeWidget numbers, keys and pictures. Tests on
 * nodes build the same five-node Fixture, change it through the adapter and compare the answers
 * with the items themselves. A node's number counts from 1 in the order of adding, its index from
 * 1 among its siblings, and a null parent stands for the top level. Adding many nodes at once is
 * held against adding them singly, and must change nothing when it fails. The last test sends keys
 * and mouse clicks, for which the tree has to be shown and active.
 */
#include "controls/image_lists.h"
#include "controls/tree_adapter.h"

#include "model/error.h"
#include "support/test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

class tstTree_Adapter : public QObject
{
    Q_OBJECT

private:
    // A root with two children, the first of which has one child of its own.
    struct Fixture
    {
        // Has to come first: members are built in the order written, and the adapter and the nodes
        // below rely on those above them.
        QTreeWidget tree;
        clsTree_Adapter* adapter = new clsTree_Adapter(&tree);
        QTreeWidgetItem* root = adapter->Add_Node(nullptr, "mbl0001", "Корень", Tree_Image::Recipe_Root);
        QTreeWidgetItem* first = adapter->Add_Node(root, "bbl00010001", "Первая", Tree_Image::Recipe_Base);
        QTreeWidgetItem* second = adapter->Add_Node(root, "bbl00010002", "Вторая", Tree_Image::Recipe_Base);
        QTreeWidgetItem* inner = adapter->Add_Node(first, "blu00010001", "Блюдо", Tree_Image::Dish);
        // Image number 0 means no picture. Added last, this node has number 5, though it is only
        // the second at its level.
        QTreeWidgetItem* other_top = adapter->Add_Node(nullptr, "mmn0002", "Второй верх", 0);
    };

private slots:
    void Nodes_By_Number_Key_And_Place()
    {
        Fixture f;
        QCOMPARE(f.adapter->Node_Count(), 5);
        QCOMPARE(f.adapter->Node_By_Number(1), f.root);
        // Numbers follow the order of adding, not the order on screen: inner was added fourth and
        // has number 4, though it is shown third when all is open.
        QCOMPARE(f.adapter->Node_By_Number(4), f.inner);
        // Numbers run from 1 to Node_Count, so 0 and 6 are both outside and give null instead of
        // an error.
        QCOMPARE(f.adapter->Node_By_Number(0), nullptr);
        QCOMPARE(f.adapter->Node_By_Number(6), nullptr);
        QCOMPARE(f.adapter->Node_By_Key("bbl00010002"), f.second);
        QCOMPARE(f.adapter->Node_By_Key("nothing"), nullptr);
        QCOMPARE(clsTree_Adapter::Node_Key(f.inner), QStringLiteral("blu00010001"));
        QCOMPARE(clsTree_Adapter::Node_Text(f.second), QStringLiteral("Вторая"));
        QCOMPARE(clsTree_Adapter::Node_Parent(f.inner), f.first);
        QCOMPARE(clsTree_Adapter::Node_Parent(f.root), nullptr);
        // An index is the place among siblings: second has number 3 in the tree but index 2 under
        // the root.
        QCOMPARE(f.adapter->Node_Index(f.second), 2);
        QCOMPARE(f.adapter->Node_Index(f.other_top), 2);
        QCOMPARE(f.adapter->Child_Count(f.root), 2);
        // Null as the parent asks for the top level, which holds root and other_top.
        QCOMPARE(f.adapter->Child_Count(nullptr), 2);
        QCOMPARE(f.adapter->Child(f.root, 1), f.first);
        QCOMPARE(f.adapter->Child(f.root, 3), nullptr);
        QCOMPARE(f.adapter->Siblings(f.second), QList<QTreeWidgetItem*>({f.first, f.second}));
        QCOMPARE(f.adapter->Siblings(f.root), QList<QTreeWidgetItem*>({f.root, f.other_top}));
        // A null node is accepted and gives an empty key and index 0, which lies outside the count
        // from 1.
        QCOMPARE(clsTree_Adapter::Node_Key(nullptr), QString());
        QCOMPARE(f.adapter->Node_Index(nullptr), 0);
    }

    void Duplicate_Key_Adds_Nothing()
    {
        Fixture f;
        // The key belongs to a node under another parent: keys have to be unique in the whole
        // tree, not just among siblings.
        QCOMPARE(Error_Number([&] { f.adapter->Add_Node(f.second, "blu00010001", "Копия"); }), Err::Key_Already_Used);
        QCOMPARE(f.adapter->Node_Count(), 5);
        // The failed call leaves no item behind in the widget, and the key still leads to its
        // first owner.
        QCOMPARE(f.second->childCount(), 0);
        QCOMPARE(f.adapter->Node_By_Key("blu00010001"), f.inner);
    }

    void Nodes_Added_At_Once_data()
    {
        QTest::addColumn<QStringList>("nodes");   // "key<parent key<text<image"
        QTest::addColumn<QString>("error");
        // A parent comes before its children in the list: smn00030001 hangs on the entry just
        // above it and is itself the parent of the next one.
        QTest::newRow("new branches and children of old nodes")
            << QStringList{"mmn0003<<Третий<24", "smn00030001<mmn0003<Группа<28", "blu00030007<smn00030001<Суп<23",
                           "bbl00010003<mbl0001<Третья<0", "blu00030008<smn00030001<Чай<23"}
            << QString();
        // The parents alternate, so the children of one node do not arrive in a row, and their
        // order under each parent must still come out right.
        QTest::newRow("children of old nodes in turns")
            << QStringList{"mmn0003<<Третий<24", "blu00010002<bbl00010001<Суп<23", "blu00020001<bbl00010002<Чай<23",
                           "blu00010003<bbl00010001<Каша<23", "smn00030001<mmn0003<Группа<28"}
            << QString();
        // This and the other failing rows begin with a good node, so the test can tell whether it
        // was left behind.
        QTest::newRow("a key of the tree") << QStringList{"mmn0003<<Третий<24", "blu00010001<mmn0003<Копия<23"}
                                           << QStringLiteral("Ключ не уникален: blu00010001");
        QTest::newRow("a key given twice") << QStringList{"mmn0003<<Третий<24", "mmn0003<<Снова<24"}
                                           << QStringLiteral("Ключ не уникален: mmn0003");
        QTest::newRow("no such parent") << QStringList{"mmn0003<<Третий<24", "blu00030001<smn00099999<Суп<23"}
                                        << QStringLiteral("Нет узла с ключом: smn00099999");
    }
    void Nodes_Added_At_Once()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QString, error);
        // The same nodes added at once and one by one give the same tree.
        Fixture at_once, one_by_one;
        std::vector<clsTree_Adapter::clsNode> specs;
        for (const QString& n : nodes) {
            // Splitting keeps empty parts, so a top node still gives four: key, empty parent key,
            // text and image number.
            const QStringList p = n.split(u'<');
            specs.push_back({p[0], p[1], p[2], p[3].toInt()});
        }
        QString text;
        // Error_Number gives 0 when the call went through; the text of an error comes back through
        // the last argument.
        QCOMPARE(Error_Number([&] { at_once.adapter->Add_Nodes(specs); }, &text) != 0, !error.isEmpty());
        if (!error.isEmpty()) {
            QCOMPARE(text, error);
            // All or nothing: after an error the tree has the fixture's five nodes, and even the
            // good first entry is not in it.
            QCOMPARE(at_once.adapter->Node_Count(), 5);
            QCOMPARE(at_once.tree.topLevelItemCount(), 2);
            QCOMPARE(at_once.adapter->Node_By_Key(specs.front().Key), nullptr);
            return;
        }
        // A parent key that is not found gives null, which Add_Node takes as the top level, so one
        // call serves top nodes and children alike. It also needs each parent to be added before
        // its children.
        for (const auto& n : specs)
            one_by_one.adapter->Add_Node(one_by_one.adapter->Node_By_Key(n.Parent_Key), n.Key, n.Text, n.Image);
        QCOMPARE(at_once.adapter->Node_Count(), one_by_one.adapter->Node_Count());
        // Going by number also checks that both ways number the nodes in the same order.
        for (int i = 1; i <= at_once.adapter->Node_Count(); ++i) {
            QTreeWidgetItem* a = at_once.adapter->Node_By_Number(i);
            QTreeWidgetItem* b = one_by_one.adapter->Node_By_Number(i);
            QCOMPARE(clsTree_Adapter::Node_Key(a), clsTree_Adapter::Node_Key(b));
            QCOMPARE(clsTree_Adapter::Node_Text(a), clsTree_Adapter::Node_Text(b));
            QCOMPARE(clsTree_Adapter::Node_Image(a), clsTree_Adapter::Node_Image(b));
            // The two trees have different items, so parents are compared by key; the parent of a
            // top node is null and gives an empty key.
            QCOMPARE(clsTree_Adapter::Node_Key(clsTree_Adapter::Node_Parent(a)),
                     clsTree_Adapter::Node_Key(clsTree_Adapter::Node_Parent(b)));
            QCOMPARE(at_once.adapter->Node_Index(a), one_by_one.adapter->Node_Index(b));
            QCOMPARE(at_once.adapter->Node_By_Key(clsTree_Adapter::Node_Key(a)), a);
        }
        // Both good rows add one top node to the fixture's two.
        QCOMPARE(at_once.tree.topLevelItemCount(), 3);
    }

    void Remove_And_Clear()
    {
        Fixture f;
        // Removing a node takes its children with it: first and inner go, so 5 nodes become 3 and
        // both keys are forgotten.
        f.adapter->Remove_Node(f.first);
        QCOMPARE(f.adapter->Node_Count(), 3);
        QCOMPARE(f.adapter->Node_By_Key("blu00010001"), nullptr);
        QCOMPARE(f.adapter->Node_By_Key("bbl00010001"), nullptr);
        // Numbers close up after a removal: second moves from 3 to 2, so a number remembered from
        // before may mean another node.
        QCOMPARE(f.adapter->Node_By_Number(2), f.second);
        // A removed key can be used again.
        QVERIFY(f.adapter->Add_Node(f.root, "bbl00010001", "Снова"));
        // Clearing has to empty the widget, the numbering, the keys and the selection together; a
        // lookup that still found a node would return an item no longer in the tree.
        f.adapter->Clear();
        QCOMPARE(f.adapter->Node_Count(), 0);
        QCOMPARE(f.tree.topLevelItemCount(), 0);
        QCOMPARE(f.adapter->Node_By_Key("mbl0001"), nullptr);
        QCOMPARE(f.adapter->Selected_Node(), nullptr);
    }

    void Images_By_Number()
    {
        Fixture f;
        // The fixture gave image numbers before there was a list; they are kept and show nothing
        // yet.
        QVERIFY(f.root->icon(0).isNull());
        // Setting the list draws the pictures of nodes already in the tree, and nodes added later
        // get theirs too.
        f.adapter->Set_Image_List(&imlMainV());
        // Image numbers start at 1 and the list at 0, hence the - 1. Copies of an icon share one
        // cache key, so equal keys mean the same picture.
        QCOMPARE(f.root->icon(0).cacheKey(), imlMainV()[Tree_Image::Recipe_Root - 1].cacheKey());
        QCOMPARE(f.inner->icon(0).cacheKey(), imlMainV()[Tree_Image::Dish - 1].cacheKey());
        QVERIFY(f.other_top->icon(0).isNull());
        QTreeWidgetItem* added = f.adapter->Add_Node(f.second, "blu00010002", "Ещё", Tree_Image::Product);
        QCOMPARE(added->icon(0).cacheKey(), imlMainV()[Tree_Image::Product - 1].cacheKey());
        f.adapter->Set_Node_Image(added, Tree_Image::Group);
        QCOMPARE(clsTree_Adapter::Node_Image(added), Tree_Image::Group);
        QCOMPARE(added->icon(0).cacheKey(), imlMainV()[Tree_Image::Group - 1].cacheKey());
        // Taking the list away clears the icons already shown.
        f.adapter->Set_Image_List(nullptr);
        QVERIFY(f.root->icon(0).isNull());
    }

    void Image_Lists()
    {
        QCOMPARE(imlMainV().size(), 29);
        QCOMPARE(imlMain().size(), 12);
        for (int number = 1; number <= 29; ++number)
            QVERIFY(!Image_Of(imlMainV(), number).isNull());
        // Image_Of counts from 1 and gives a null picture for a number on either side of 1 to 29.
        QVERIFY(Image_Of(imlMainV(), 0).isNull());
        QVERIFY(Image_Of(imlMainV(), 30).isNull());
        // Drawn once: every call gives the same pictures.
        QCOMPARE(imlMainV()[0].cacheKey(), imlMainV()[0].cacheKey());
        QVERIFY(imlMainV()[Tree_Image::Dish - 1].cacheKey() != imlMainV()[Tree_Image::Product - 1].cacheKey());
    }

    void Selection_And_Expansion_Notify()
    {
        Fixture f;
        QList<QTreeWidgetItem*> selected, expanded, collapsed;
        // Connected after the fixture is built, so the lists hold just what the steps below cause.
        connect(f.adapter, &clsTree_Adapter::Selection_Changed, this, [&](QTreeWidgetItem* n) { selected << n; });
        connect(f.adapter, &clsTree_Adapter::Node_Expanded, this, [&](QTreeWidgetItem* n) { expanded << n; });
        connect(f.adapter, &clsTree_Adapter::Node_Collapsed, this, [&](QTreeWidgetItem* n) { collapsed << n; });
        f.adapter->Select_Node(f.second);
        QCOMPARE(f.adapter->Selected_Node(), f.second);
        QCOMPARE(selected, QList<QTreeWidgetItem*>({f.second}));
        // Selecting a node under a collapsed one leaves it collapsed.
        QVERIFY(!f.root->isExpanded());
        // Selecting the node already selected sends no second signal.
        f.adapter->Select_Node(f.second);
        QCOMPARE(selected.size(), 1);

        // Set_Expanded is static and is given the item alone, yet the adapter of that tree reports
        // the change.
        clsTree_Adapter::Set_Expanded(f.first, true);
        QVERIFY(clsTree_Adapter::Expanded(f.first));
        QCOMPARE(expanded, QList<QTreeWidgetItem*>({f.first}));
        clsTree_Adapter::Set_Expanded(f.first, false);
        QCOMPARE(collapsed, QList<QTreeWidgetItem*>({f.first}));
        QVERIFY(!clsTree_Adapter::Expanded(f.first));
        QVERIFY(!clsTree_Adapter::Expanded(nullptr));
    }

    void Keys_Mouse_And_Focus()
    {
        Fixture f;
        f.tree.show();
        f.tree.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.tree));
        // Both children must be visible, for the Down key to reach the second one and for
        // visualItemRect to give a place to click.
        clsTree_Adapter::Set_Expanded(f.root, true);
        f.adapter->Select_Node(f.first);

        // The handler below reads this through a reference, so changing it later changes what the
        // handler answers.
        bool keep_from_tree = true;
        QList<int> down_keys;
        connect(f.adapter, &clsTree_Adapter::Key_Down, this,
                [&](int key, Qt::KeyboardModifiers, bool& handled) {
                    // A key sent with the Shift modifier comes with a press of Shift itself, which
                    // is not to be counted.
                    if (key != Qt::Key_Shift)
                        down_keys << key;
                    // True keeps the key from the tree widget, so the first Down leaves the
                    // selection where it is; with false the second Down moves it.
                    handled = keep_from_tree;
                });
        QSignalSpy up(f.adapter, &clsTree_Adapter::Key_Up);
        QSignalSpy focus(f.adapter, &clsTree_Adapter::Focus_Received);
        QSignalSpy menu(f.adapter, &clsTree_Adapter::Context_Menu_Requested);
        QSignalSpy mouse_down(f.adapter, &clsTree_Adapter::Mouse_Down);
        QSignalSpy mouse_up(f.adapter, &clsTree_Adapter::Mouse_Up);
        QList<QTreeWidgetItem*> double_click;
        connect(f.adapter, &clsTree_Adapter::Double_Click, this, [&](QTreeWidgetItem* n) { double_click << n; });

        // A widget that already has the focus gets no event from setFocus, so the focus is dropped
        // first and the spy then sees exactly one.
        f.tree.clearFocus();
        f.tree.setFocus();
        QCOMPARE(focus.count(), 1);

        QTest::keyClick(&f.tree, Qt::Key_Down);
        QCOMPARE(f.adapter->Selected_Node(), f.first);
        keep_from_tree = false;
        QTest::keyClick(&f.tree, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(f.adapter->Selected_Node(), f.second);
        // The handler was told of both presses, including the one it kept from the tree.
        QCOMPARE(down_keys, QList<int>({Qt::Key_Down, Qt::Key_Down}));
        // The last release is that of Shift, so the one before it belongs to Down and still
        // carries the modifier.
        QCOMPARE(up[up.count() - 2][0].toInt(), int(Qt::Key_Down));
        QCOMPARE(up[up.count() - 2][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);

        // A menu asked for with the key comes with the point 0, 0 and not with the place of a
        // node.
        QTest::keyClick(&f.tree, Qt::Key_Menu);
        QCOMPARE(menu.count(), 1);
        QCOMPARE(menu[0][0].toPoint(), QPoint(0, 0));

        const QRect place = f.tree.visualItemRect(f.second);
        QTest::mouseClick(f.tree.viewport(), Qt::RightButton, Qt::NoModifier, place.center());
        QCOMPARE(menu.count(), 2);
        // visualItemRect works in viewport coordinates while the signal gives a point in the
        // tree's own, hence mapTo.
        QCOMPARE(menu[1][0].toPoint(), f.tree.viewport()->mapTo(&f.tree, place.center()));
        QCOMPARE(mouse_down.count(), 1);
        QCOMPARE(mouse_down[0][0].value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(mouse_up.count(), 1);
        // A left click must not ask for a menu: the count stays at 2.
        QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QCOMPARE(menu.count(), 2);

        const QPoint on_first = f.tree.visualItemRect(f.first).center();
        // The delay of 1000 ms keeps this click from being joined with the one before it into a
        // double click.
        QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, Qt::NoModifier, on_first, 1000);
        QTest::mouseDClick(f.tree.viewport(), Qt::LeftButton, Qt::NoModifier, on_first, 1000);
        QCOMPARE(double_click, QList<QTreeWidgetItem*>({f.first}));
    }
};

QTEST_MAIN(tstTree_Adapter)
#include "test_tree_adapter.moc"
