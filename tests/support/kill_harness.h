#pragma once

// What every kill test does around its own checks: a child program that writes over and over
// is started, killed at a random moment (often inside a write), and what it left is read back
// with the engine alone, as the next start of the program would find it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

// How long the child's steps (the writes it reports, one line each) take: the test's guess to
// begin with, learnt from each run, and how many of them a kill may fall within.
struct Kill_Pace
{
    qint64 First_Step_us = 0;
    qint64 Least_Step_us = 0;
    qint64 Most_Step_us = 0;
    int Span_Steps = 0;
    // A run that reports fewer steps than this (but some) teaches nothing: the kill fell too
    // early for them to tell a step's time.
    int Least_Reports = 1;
};

class clsKill_Harness
{
public:
    // The random moments come from KOLMIRT_KILL_SEED when it is set, so that a failed run can
    // be repeated; the seed is said either way.
    clsKill_Harness(const QString& program, const Kill_Pace& pace);

    // Starts the child with `arguments`, waits until its output holds `ready`, lets it write for
    // a random time within the pace's span and kills it. `said` is all it said. False, with
    // `error`, when it did not start, did not get ready in time or did not end by the kill.
    bool Kill_Child(const QStringList& arguments, const QByteArray& ready, QByteArray& said, QString& error);

    // The steps the last killed child reported: a run with enough of them sets the step's
    // time; a run with none (a slower machine or build) widens it, so that writes get through.
    void Learn(int reports);

private:
    QString m_Program;
    Kill_Pace m_Pace;
    qint64 m_Step_us;
    QRandomGenerator m_Random;
    QElapsedTimer m_Since_Ready;
    qint64 m_Run_us = 0;
};

// A database file as a killed writer left it, read with the engine alone. It is opened for
// writing, so that opening rolls back a write the kill cut short.
class clsKilled_File
{
public:
    explicit clsKilled_File(const QString& file);
    ~clsKilled_File();
    clsKilled_File(const clsKilled_File&) = delete;
    clsKilled_File& operator=(const clsKilled_File&) = delete;

    // Empty while every call has succeeded.
    QString Error() const { return m_Error; }
    // The rows of a query in the order it gives, each value as stored: a whole number, a real
    // number or a text; null as a null QVariant.
    QList<QVariantList> Rows(const QString& query);
    // Whether the engine finds the file whole.
    bool Whole();

private:
    sqlite3* m_Db = nullptr;
    QString m_Error;
};

// Whether the write journal of a database file holds anything: the kill fell inside a write.
bool Journal_Left(const QString& file);
