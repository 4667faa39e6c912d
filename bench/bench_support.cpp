/*
 * Runs a benchmark program from set-up to verdict and gives it the timing, printing and isolation
 * it needs. Run_Benchmarks parses the flags, calls the set-up, collects the times of the runs in a
 * clsBest_Time_Reporter and hands that to the caller's report, whose answer becomes the exit code.
 * Ratios from the reporter and from timings taken by hand end in the same Print_Line, so both are
 * judged by the median. Run_Office_Benchmarks wraps this with temporary folders, redirected
 * settings and a message counter, which must be in place before the office starts.
 */
#include "bench_support.h"

#include "data/tables.h"
#include "model/shared_values.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Joins the name as callers write it, so "BM_Start_Up/set:1" given whole with no args finds the
// run of function BM_Start_Up with args set:1. Suffixes such as the minimum time are not part of
// these two fields, so they stay out of the key.
std::string Time_Key(const std::string& function, const std::string& args)
{
    return args.empty() ? function : function + '/' + args;
}

}

void clsBest_Time_Reporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        // Aggregates such as the mean are made from the same repetitions and would count them
        // twice; a failed run has no usable time.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // Time per iteration in the benchmark's own unit, so two benchmarks can be compared when
        // they use the same unit.
        m_Times[Time_Key(run.run_name.function_name, run.run_name.args)].push_back(run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> clsBest_Time_Reporter::Best_Time(const std::string& function, const std::string& args) const
{
    const auto found = m_Times.find(Time_Key(function, args));
    if (found == m_Times.end() || found->second.empty())
        return std::nullopt;
    return *std::min_element(found->second.begin(), found->second.end());
}

std::optional<double> clsBest_Time_Reporter::Median_Time(const std::string& function, const std::string& args) const
{
    const auto found = m_Times.find(Time_Key(function, args));
    if (found == m_Times.end() || found->second.empty())
        return std::nullopt;
    return Median(found->second);
}

namespace {

bool Print_Line(const std::string& text, double median, double best, double target)
{
    if (target <= 0) {
        std::printf("%s: median %.2f, best of each %.2f (for information)\n", text.c_str(), median, best);
        return true;
    }
    // The median decides, the best time is printed beside it: 1.16 against a target of 1.15 is
    // OVER, whatever the best says.
    const bool ok = median <= target;
    std::printf("%s: median %.2f, best of each %.2f (target: at most %.2f) %s\n", text.c_str(), median, best, target,
                ok ? "ok" : "OVER");
    return ok;
}

}

bool clsBest_Time_Reporter::Print_Ratio(const std::string& text, const std::string& ours, const std::string& floor,
                                        double target) const
{
    const std::optional<double> a = Best_Time(ours), b = Best_Time(floor);
    const std::optional<double> ma = Median_Time(ours), mb = Median_Time(floor);
    // A benchmark left out by a filter or failed in each run has no times; the ratio then counts
    // as missed, not as passed.
    if (!a || !b || !ma || !mb || *b <= 0 || *mb <= 0) {
        std::printf("%s: not measured\n", text.c_str());
        return false;
    }
    return Print_Line(text, *ma / *mb, *a / *b, target);
}

// Takes a copy because it sorts. {4, 1, 3} gives 3, {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, and an
// empty list gives 0, which the ratios here treat as no measurement.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double clsPair::Median_Ratio() const
{
    const double floor = Median(Floor);
    return floor > 0 ? Median(Measured) / floor : 0;
}

double clsPair::Best_Ratio() const
{
    if (Measured.empty() || Floor.empty())
        return 0;
    const double floor = *std::min_element(Floor.begin(), Floor.end());
    return floor > 0 ? *std::min_element(Measured.begin(), Measured.end()) / floor : 0;
}

bool Print_Pair(const std::string& text, const clsPair& pair, double target)
{
    return Print_Figures(text, "ms", pair.Measured, pair.Floor, target);
}

bool Print_Figures(const std::string& text, const std::string& unit, const std::vector<double>& measured,
                   const std::vector<double>& floor, double target)
{
    if (measured.empty() || floor.empty() || Median(floor) <= 0 || *std::min_element(floor.begin(), floor.end()) <= 0) {
        std::printf("%s: not measured\n", text.c_str());
        return false;
    }
    const double best_measured = *std::min_element(measured.begin(), measured.end());
    const double best_floor = *std::min_element(floor.begin(), floor.end());
    char figures[160];
    std::snprintf(figures, sizeof figures, " (%.1f %s against %.1f %s)", Median(measured), unit.c_str(), Median(floor),
                  unit.c_str());
    // The ratio of the two medians, not the median of the ratios of single runs: medians of 30 and
    // 20 ms give 1.50.
    return Print_Line(text + figures, Median(measured) / Median(floor), best_measured / best_floor, target);
}

Msg_Answer clsCounting_Messages::Msg_Box(const QString& text, Msg_Buttons, Msg_Icon, const QString&)
{
    ++Boxes;
    std::fprintf(stderr, "unexpected message: %s\n", qUtf8Printable(text));
    return Msg_Answer::OK;
}

QString clsCounting_Messages::Input_Box(const QString& text, const QString&, const QString& preset)
{
    ++Boxes;
    std::fprintf(stderr, "unexpected prompt: %s\n", qUtf8Printable(text));
    return preset;
}

Msg_Answer clsFailing_Messages::Msg_Box(const QString& text, Msg_Buttons, Msg_Icon, const QString&)
{
    std::fprintf(stderr, "unexpected message: %s\n", qUtf8Printable(text));
    // Ends the process at once, with a code other than the 1 of a missed target; a parent process
    // that checks the exit code sees a failure.
    std::exit(2);
}

QString clsFailing_Messages::Input_Box(const QString& text, const QString&, const QString&)
{
    std::fprintf(stderr, "unexpected prompt: %s\n", qUtf8Printable(text));
    std::exit(2);
}

clsBench_Display::~clsBench_Display()
{
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.terminate();
        m_Process.waitForFinished(5000);
    }
}

QByteArray clsBench_Display::Start(int first, int last)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return {};
    // last itself is not tried: 140 and 160 try 140 to 159. A lock file means that the number is
    // taken.
    for (int number = first; number < last; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        m_Process.start(xvfb, {QStringLiteral(":%1").arg(number), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24")});
        m_Process.waitForStarted();
        // The server is ready once its socket is there.
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        QElapsedTimer waited;
        waited.start();
        // Waits up to ten seconds, and stops early when the server exits, as it does when another
        // one took the number first.
        while (waited.elapsed() < 10000 && m_Process.state() == QProcess::Running && !QFileInfo::exists(socket))
            QThread::msleep(20);
        if (m_Process.state() == QProcess::Running && QFileInfo::exists(socket))
            return ":" + QByteArray::number(number);
        // The process must be gone before m_Process can be started again for the next number.
        m_Process.kill();
        m_Process.waitForFinished();
    }
    return {};
}

void Point_Settings_At(const QString& folder)
{
    // Holds for QSettings objects made afterwards, so it has to come before the first use of the
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

QString Temporary_Settings()
{
    // Static, so the folder lasts until the program ends and is then removed, and a second call
    // gives the same one.
    static QTemporaryDir folder;
    if (!folder.isValid())
        return QString();
    Point_Settings_At(folder.path());
    return folder.path();
}

QString Make_Bases_Folder()
{
    static QTemporaryDir root;
    if (!root.isValid())
        return QString();
    Bases_Dir = root.path();
    Data_Subdir = QStringLiteral("DB");
    Set_Default_Base_Names();
    const QString data = Bases_Dir + u'/' + Data_Subdir;
    return QDir().mkpath(data) ? data : QString();
}

int Run_Benchmarks(int argc, char** argv, const std::function<bool()>& set_up, const char* set_up_failure,
                   const std::function<bool(const clsBest_Time_Reporter&)>& report)
{
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    // The defaults go first, so that the command line can change them.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=5";
    // Of a flag given twice the later counts, so --benchmark_repetitions=9 on the command line
    // replaces the 5.
    std::vector<char*> args{argv[0], interleave, repetitions};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    int args_count = int(args.size()) - 1;
    benchmark::Initialize(&args_count, args.data());
    if (!set_up()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program), set_up_failure);
        return 1;
    }
    clsBest_Time_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool passed = report(reporter);
    benchmark::Shutdown();
    return passed ? 0 : 1;
}

namespace {

// The office benchmarks' folders, alive for the whole run.
class clsOffice_Bench_Folders
{
public:
    // False, saying why on stderr, when a folder cannot be made or the template is not built.
    bool Set_Up(const QString& built_template, bool shown);
    QString Bare_Folder() const { return m_Stored.path() + QStringLiteral("/bare"); }

private:
    QTemporaryDir m_Bases, m_Stored;
};

bool clsOffice_Bench_Folders::Set_Up(const QString& built_template, bool shown)
{
    // Temporary_Settings goes first, so the settings are redirected before Reg_Save writes the
    // export folder below.
    if (Temporary_Settings().isEmpty() || !m_Bases.isValid() || !m_Stored.isValid()) {
        std::fprintf(stderr, "the temporary folders cannot be made\n");
        return false;
    }
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (!shown) {
        // Processes started later inherit the environment, so an office started by prepare finds
        // no display to show itself on. This has to come before prepare runs.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        Reg_Save(1, QStringLiteral("Export_Folder"), m_Stored.path() + QStringLiteral("/export"));
    }
    if (!QDir().mkpath(Bare_Folder())) {
        std::fprintf(stderr, "%s cannot be made\n", qUtf8Printable(Bare_Folder()));
        return false;
    }

    Bases_Dir = m_Bases.path();
    Templates_Subdir = QStringLiteral("Шаблоны");
    const QString name = QFileInfo(built_template).fileName();
    if (!QDir(Bases_Dir).mkpath(Templates_Subdir)
        || !QFile::copy(built_template, Bases_Dir + u'/' + Templates_Subdir + u'/' + name)) {
        std::fprintf(stderr, "the template %s is not built\n", qUtf8Printable(built_template));
        return false;
    }
    return true;
}

}

int Run_Office_Benchmarks(int argc, char** argv, clsCounting_Messages& messages, const QString& built_template,
                          const std::function<bool(const QString& bare_folder)>& prepare,
                          const std::function<bool(const clsBest_Time_Reporter&)>& print, bool shown)
{
    // QCoreApplication keeps a reference to the count it is given, so it gets a variable of its
    // own that lives as long as app.
    int app_argc = argc;
    QCoreApplication app(app_argc, argv);
    clsOffice_Bench_Folders folders;
    Set_Messages(&messages);
    const int code = Run_Benchmarks(
        argc, argv, [&] { return folders.Set_Up(built_template, shown) && prepare(folders.Bare_Folder()); },
        "the set-up failed", [&](const clsBest_Time_Reporter& reporter) {
            // The ratios are printed even when boxes were shown, but a single box fails the run.
            const bool within = print(reporter);
            if (messages.Boxes != 0)
                std::printf("%d message boxes were shown\n", messages.Boxes);
            return within && messages.Boxes == 0;
        });
    // The messages object belongs to the caller, so the global pointer to it is dropped before
    // returning.
    Set_Messages(nullptr);
    return code;
}
