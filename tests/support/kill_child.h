#pragma once

// The child program of a kill test: it writes what the test gives it over and over, generation
// after generation, until the test kills it, and says on its output how far it got.

#include "support/test_support.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct clsKill_Child
{
    // The folder the child writes in (a base folder or a settings folder) and the generation
    // it starts with, as its command line gives them.
    QString Folder;
    int First = 1;
    // Every box is answered with its first button; a child that shows boxes clears them now
    // and then, so that a long run does not keep them all.
    clsTest_Messages Messages;
};

// A line on the output at once, unbuffered: what the child said before it was killed reaches
// the test whole.
void Kill_Say(const QByteArray& text);

// The child's main: its command line is "<folder> <first generation>"; with
// KOLMIRT_KILL_SERVER (a libpq connection string) set, its connections go to that server; `body` runs until the
// child is killed. An error it throws ends the child with its description and exit code 1, a
// wrong command line with exit code 2; `folder_meaning` names the folder in the usage line.
int Kill_Child_Main(int argc, char* argv[], const char* folder_meaning, const std::function<void(clsKill_Child&)>& body);

// Opens the bases of the folder as the start-up does: the data subfolder "DB", the default
// file and table names, and the first `connections` of connections 1 (costing), 2 (products)
// and 3 (recipe bases).
void Connect_Kill_Bases(const QString& folder, int connections);
