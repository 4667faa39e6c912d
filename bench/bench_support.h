#pragma once

// What every benchmark here shares: the reporter that keeps the times for the ratios printed
// at the end, the message sink that counts boxes, and the temporary folders of the set-up.

#include "model/messages.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

// The console table, plus the real time of every repetition of each benchmark, in the
// benchmark's own time unit: the median of them (what the machine gives most of the time) and
// the best (the run least disturbed by the rest of the machine).
class clsBest_Time_Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // args as the run's name gives them ("10", "products:1000/indexed:0"), empty for none;
    // nothing when the benchmark has no run without error.
    std::optional<double> Best_Time(const std::string& function, const std::string& args = std::string()) const;
    std::optional<double> Median_Time(const std::string& function, const std::string& args = std::string()) const;
    // Prints "<text>: median <ours / floor>, best of each <ratio> (target: at most <target>) ok"
    // (or OVER); true when the median ratio is within the target, false (saying "not measured")
    // when either side is not measured. A target of 0 prints the ratio marked "(for
    // information)": a reference, judged by nothing.
    bool Print_Ratio(const std::string& text, const std::string& ours, const std::string& floor, double target) const;

private:
    std::map<std::string, std::vector<double>> m_Times;
};

// The times of a piece of work and of its floor, in milliseconds, each pair taken in turns so
// that the load of the machine weighs on both alike.
struct clsPair
{
    std::vector<double> Measured;
    std::vector<double> Floor;
    double Median_Ratio() const;
    double Best_Ratio() const;
};

double Median(std::vector<double> values);
// The wall time of work, in milliseconds.
double Milliseconds(const std::function<void()>& work);

// Prints "<text>: <median measured> ms against <median floor> ms, median <ratio>, best of each
// <ratio> (target: at most <target>) ok" (or OVER); true when the median ratio is within the
// target, false when the pair has no samples.
bool Print_Pair(const std::string& text, const clsPair& pair, double target);
// The same line for two figures measured otherwise (memory, whole processes), each with its
// median and its best.
bool Print_Figures(const std::string& text, const std::string& unit, const std::vector<double>& measured,
                   const std::vector<double>& floor, double target);

// Counts the boxes and prompts, each told on stderr: a benchmark whose code shows one measures
// its failing, not its work. Boxes are answered OK, prompts with their preset.
class clsCounting_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons, Msg_Icon, const QString&) override;
    QString Input_Box(const QString& text, const QString&, const QString& preset) override;
    int Boxes = 0;
};

// Any box or prompt ends the benchmark with exit code 2, told on stderr: it would otherwise
// wait for an answer.
class clsFailing_Messages : public clsMessages
{
public:
    Msg_Answer Msg_Box(const QString& text, Msg_Buttons, Msg_Icon, const QString&) override;
    QString Input_Box(const QString& text, const QString&, const QString&) override;
};

// Points the user settings of this process at folder, away from the real user's.
void Point_Settings_At(const QString& folder);

// Points the user settings at a temporary folder, removed at exit; returns it, empty when it
// cannot be made.
QString Temporary_Settings();

// Makes a temporary folder, removed at exit, the bases folder with the default base names and
// the data subfolder "DB"; returns the data folder, empty when it cannot be made.
QString Make_Bases_Folder();

// Initializes Google Benchmark from the command line, with the repetitions of the benchmarks
// run in random turns, five of each unless the command line or the benchmark says otherwise,
// so that medians can be told; runs set_up (on failure says
// "<program>: <set_up_failure>" on stderr and returns 1), runs the benchmarks the command line
// picks, then report; returns 0 when report answers true, else 1.
int Run_Benchmarks(int argc, char** argv, const std::function<bool()>& set_up, const char* set_up_failure,
                   const std::function<bool(const clsBest_Time_Reporter&)>& report);

// A virtual X display (Xvfb) of its own, on the first free number of [first, last), for the
// benchmarks of shown workbooks; stopped with the object.
class clsBench_Display
{
public:
    ~clsBench_Display();
    // ":<number>", empty when no display could be started.
    QByteArray Start(int first, int last);

private:
    QProcess m_Process;
};

// The main of the office benchmarks. Settings, bases and stored workbooks go to temporary
// folders; numbers take the Russian format; unless shown, there is no display and the export
// and the bare loops all store every workbook, the only way it reaches the user there (shown,
// the workbooks are shown on the display the benchmark runs on). The built template is copied
// into the bases' templates folder, messages go to the counting sink, then prepare (given the
// folder for the bare loops' workbooks) fills the workspace and starts the office before any
// timing, the benchmarks run, and print tells the ratios, answering whether they are within
// their targets. Returns 1 when the set-up failed, a ratio is over or a box was shown.
int Run_Office_Benchmarks(int argc, char** argv, clsCounting_Messages& messages, const QString& built_template,
                          const std::function<bool(const QString& bare_folder)>& prepare,
                          const std::function<bool(const clsBest_Time_Reporter&)>& print, bool shown = false);
