#include "controls/control_makers.h"

#include "controls/cached_scroll_bar.h"
#include "controls/child_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

QLabel* Make_Label(QWidget* parent, const char* name, const QString& text, QWidget* buddy, const QString& tip)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    if (!tip.isEmpty())
        label->setToolTip(tip);
    return label;
}

QPushButton* Make_Button(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* Make_Text(QWidget* parent, const char* name, const QString& tip)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}

QTreeWidget* Make_Tree(QWidget* parent, const char* name, const QString& tip)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setToolTip(tip);
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line of text beside a small image on every row: the view need not measure each row.
    tree->setUniformRowHeights(true);
    // A long name and the brackets after it are scrolled to, not cut short.
    clsChild_Window::Fit_Tree_Column(tree);
    return tree;
}

QTableWidget* Make_Grid(QWidget* parent, const char* name, const QString& tip)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        grid->setToolTip(tip);
    // One line of text a row, as tall as an editor placed over it.
    grid->setWordWrap(false);
    grid->setVerticalScrollBar(new clsCached_Scroll_Bar(Qt::Vertical, grid));
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    // A bold header over the selected cell would no longer fit its column.
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}
