// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/pupil_results.h"

#include "flow/attempt_report.h"
#include "messages.h"
#include "results/delivery.h"
#include "results/record.h"
#include "results/settings.h"
#include "window/form1.h"
#include "window/pupil_fields.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// The account the pupil is logged in with.
QString accountName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    for (const char* variable : {"USER", "LOGNAME"})
        if (const QString name = qEnvironmentVariable(variable); !name.isEmpty())
            return name;
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return {};
#endif
}

// A name from the system, as a record may hold it: the environment and
// the host name may hold anything, and a record that the journal would not
// take would never leave the outbox.
QString plain(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            kept += c;
    return kept.left(100);
}

Record recordOf(const TestEvent& event, const PupilFields& fields)
{
    Record record;
    record.when = QDateTime::currentDateTime();
    record.pupil = fields.confirmedName;
    record.form = fields.confirmedForm;
    record.computer = plain(QSysInfo::machineHostName());
    record.account = plain(accountName());
    record.version = QStringLiteral(EMTEST_VERSION);
    record.level = event.level;
    record.grade = event.grade;
    record.right = event.right;
    record.answers = event.answers;
    return record;
}

// What the courier found for one graded test (or, with no name, for the
// records kept before the program started).
struct Report {
    QString name;
    bool written = false;
    QString problem;
    QStringList setAside;
};

// The thread that takes records to the folder. It takes its jobs in turn;
// one that hangs on a share holds up only the jobs after it, and the
// window goes on. It is never joined: a program that ends while a share
// hangs ends all the same, and what was not delivered is in the outbox.
struct Courier {
    QString folder;
    QString outbox;
    std::mutex mutex;
    std::condition_variable changed;
    struct Job {
        QString name; // empty: only what the outbox holds
        // Where the outbox could not keep the record: the record itself.
        std::optional<Record> record;
        QByteArray bytes;
    };
    std::deque<Job> jobs;
    bool busy = false;
    QObject* receiver = nullptr; // on the window's thread; null once gone
    std::function<void(const Report&)> tell;

    // Records the outbox could not keep: tried again with each job.
    struct Held {
        QString original, name;
        Record record;
        QByteArray bytes;
    };
    QList<Held> held; // the thread's own

    void post(Job job)
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        changed.notify_all();
    }

    // Waits at most `ms` for the jobs posted so far to be done.
    void waitUntilDone(int ms)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return jobs.empty() && !busy; });
    }

    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return !jobs.empty(); });
                job = std::move(jobs.front());
                jobs.pop_front();
                busy = true;
            }
            const Report report = deliver(job);
            {
                std::lock_guard lock(mutex);
                if (receiver)
                    QMetaObject::invokeMethod(receiver, [tell = tell, report] { tell(report); }, Qt::QueuedConnection);
                busy = false;
                changed.notify_all();
            }
        }
    }

    Report deliver(const Job& job)
    {
        if (job.record)
            held.append({job.name, job.name, *job.record, job.bytes});
        const DeliveryRound round = deliverOutbox(outbox, folder);
        Report report{job.name, round.delivered.contains(job.name), round.problem, round.setAside};
        // The held records after the kept ones, while the folder takes them.
        // A name taken (by a cut-short file) is tried again under a new one,
        // a few times.
        int tries = 0;
        for (qsizetype i = 0; report.problem.isEmpty() && i < held.size() && tries < 3 * held.size(); ++tries) {
            Held& h = held[i];
            const FolderWrite write = writeNewFile(folder, h.name, h.bytes);
            switch (write.outcome) {
            case FolderWrite::Outcome::Whole:
            case FolderWrite::Outcome::WasThere:
                report.written = report.written || h.original == job.name;
                held.removeAt(i);
                break;
            case FolderWrite::Outcome::NotCreated:
                report.problem = write.problem;
                break;
            case FolderWrite::Outcome::CutShort:
                report.problem = write.problem;
                [[fallthrough]];
            case FolderWrite::Outcome::NameTaken:
                h.name = recordFileName(h.record);
                break;
            }
        }
        // A kept record that this round did not deliver and that is no
        // longer kept went with another program's round; one set aside
        // was not whole (which the program's own records never are).
        if (!job.name.isEmpty() && !job.record && !report.written && report.problem.isEmpty()) {
            const bool setAside = std::any_of(round.setAside.cbegin(), round.setAside.cend(),
                                              [&job](const QString& s) { return s.startsWith(job.name); });
            if (setAside)
                report.problem = QStringLiteral("запись испорчена");
            else
                report.written = !QFileInfo::exists(QDir(outbox).filePath(job.name));
        }
        return report;
    }
};

// The window's side: the current graded test and its line.
class Results : public QObject {
public:
    Results(Form1& window, PupilFields& fields, std::shared_ptr<Courier> courier)
        : QObject(&window), fields(fields), courier(std::move(courier))
    {
    }

    ~Results() override
    {
        std::lock_guard lock(courier->mutex);
        courier->receiver = nullptr;
    }

    void graded(const TestEvent& event)
    {
        const Record record = recordOf(event, fields);
        const QByteArray bytes = recordCsv(record);
        current = recordFileName(record);
        // On this computer first: the record is safe before the folder is
        // tried. A local file, written in a moment.
        keptProblem = keepInOutbox(courier->outbox, current, bytes);
        written = false;
        if (keptProblem.isEmpty())
            courier->post({current, std::nullopt, {}});
        else
            courier->post({current, record, bytes});
        showPupilLine(fields, QString());
        const QString waitedFor = current;
        QTimer::singleShot(kFolderPatienceMs, this, [this, waitedFor] {
            if (current == waitedFor && fields.line->text().isEmpty())
                said(QStringLiteral("папка ") + QDir::toNativeSeparators(courier->folder) + QStringLiteral(" не отвечает"));
        });
    }

    void told(const Report& report)
    {
        for (const QString& name : report.setAside)
            say(Message::KeptResultSetAside, {name});
        if (report.name.isEmpty() || report.name != current)
            return; // kept earlier: the outbox holds it until the folder takes it
        written = report.written;
        if (report.written) {
            showPupilLine(fields, messageLine(Message::ResultWritten, {}).mid(kMessagePrefix.size()));
            say(Message::ResultWritten, {});
        } else {
            said(report.problem);
        }
    }

    // The latest record is neither in the folder nor in the outbox.
    bool onlyHere() const { return !keptProblem.isEmpty() && !written; }

private:
    // The record is not in the folder, for `why`.
    void said(const QString& why)
    {
        const Message message = keptProblem.isEmpty() ? Message::ResultKept : Message::ResultNotKept;
        const QString details = keptProblem.isEmpty() ? why : why + QStringLiteral("; ") + keptProblem;
        showPupilLine(fields, messageLine(message, {details}).mid(kMessagePrefix.size()));
        say(message, {details});
    }

    PupilFields& fields;
    std::shared_ptr<Courier> courier;
    QString current;     // the name of the latest graded test's record
    QString keptProblem; // why the outbox could not keep it
    bool written = false;
};

} // namespace

void keepResults(Form1& window, const QStringList& arguments)
{
    const std::optional<ResultsFolder> folder = resultsFolder(arguments);
    if (!folder)
        return;
    // Names the outbox's folder, whatever the program file is called.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));

    PupilFields& fields = addPupilFields(window);
    auto courier = std::make_shared<Courier>();
    courier->folder = QDir(folder->path).absolutePath();
    courier->outbox = outboxFolder();
    auto* results = new Results(window, fields, courier);
    courier->receiver = results;
    courier->tell = [results](const Report& report) { results->told(report); };
    std::thread([courier] { courier->run(); }).detach();

    // What earlier runs kept goes first.
    courier->post({{}, std::nullopt, {}});
    watchTests(window, [results](const TestEvent& event) {
        if (event.kind == TestEvent::Kind::Graded)
            results->graded(event);
    });
    // A record that only this program holds (the outbox would not take it)
    // has a moment to reach the folder as the window closes.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, results, [results, courier] {
        if (results->onlyHere())
            courier->waitUntilDone(kFolderPatienceMs);
    });
}
