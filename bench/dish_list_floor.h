#pragma once

// The floor of listing a recipe base's dishes in a tree: a plain sqlite3 query of the dishes'
// names and outputs through the index on the rows' kind and name, which hands them over in name
// order, and a bare QTreeWidget fill of the same nodes, each "<name>     [<output>]" with the
// dish icon and its key ("blu" and the numbers of its base and of the dish) in the item's data,
// put in under a root and a base node made untimed all at once.

#include "controls/image_lists.h"
#include "data/tables.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>

// Fills the tree once per iteration from `table` of the recipe-base file `file`, all its
// `dishes` read and the first `shown` of them listed (a tree key numbers at most 9,999 dishes of
// a base); the run is skipped with an error when the file does not open or the last fill did
// not read them all.
inline void Plain_Query_And_Bare_Fill(benchmark::State& state, const QString& file, const QString& table, int dishes,
                                      int shown = 9999)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the recipe-base file");
        return;
    }
    const std::string query =
        (QStringLiteral("SELECT l1, l2 FROM ") + Quote_Ident(table) + QStringLiteral(" WHERE l15 = 'bld' ORDER BY l1"))
            .toStdString();
    const QIcon icon = Image_Of(imlMainV(), Tree_Image::Dish);
    const QString separator = QStringLiteral("     [");
    int nodes = 0;
    int read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        auto* root = new QTreeWidgetItem(tree.get(), QStringList{QStringLiteral("Основная база Колмирт")});
        auto* base = new QTreeWidgetItem(root, QStringList{QStringLiteral("База")});
        state.ResumeTiming();

        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr);
        read = 0;
        QList<QTreeWidgetItem*> children;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString l1 = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                                 sqlite3_column_bytes(stmt, 0));
            const QString l2 = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                                 sqlite3_column_bytes(stmt, 1));
            if (++read > shown)
                continue;
            auto* node = new QTreeWidgetItem(QStringList{l1 + separator + l2 + u']'});
            node->setIcon(0, icon);
            node->setData(0, Qt::UserRole, QString::asprintf("blu0001%04d", read));
            children.append(node);
        }
        sqlite3_finalize(stmt);
        base->addChildren(children);

        state.PauseTiming();
        nodes = base->childCount();
        tree.reset();
        state.ResumeTiming();
    }
    sqlite3_close(db);
    if (read != dishes || nodes != std::min(dishes, shown))
        state.SkipWithError("the plain query did not find the dishes");
    state.counters["nodes"] = nodes;
}
