// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// Taking kept records to the results folder (src/results/delivery.h): what
// an outbox and a folder may hold when a delivery starts, and what each
// holds after it. Never lost, never twice. (The folders that refuse by
// their permissions, fill up or go away are tests/results/test_folders.py's,
// which runs the program as a user the permissions hold.)

#include "results/delivery.h"
#include "results/record.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

QByteArray recordAt(int minute, const QString& pupil = QStringLiteral("Петров Пётр"))
{
    Record r;
    r.when = QDateTime(QDate(2027, 1, 4), QTime(10, minute, 0), QTimeZone(3 * 3600));
    r.pupil = pupil;
    r.form = QStringLiteral("8 «А»");
    r.computer = QStringLiteral("PC07");
    r.account = QStringLiteral("pupil07");
    r.version = QStringLiteral("1.0.0.0");
    r.level = Level::Simple;
    for (int n = 1; n <= kQuestionsPerLevel; ++n)
        r.answers << GivenAnswer{n, AnswerLetter::A, AnswerLetter::A, true, QStringLiteral("вопрос")};
    r.right = 10;
    r.grade = 3;
    return recordCsv(r);
}

QString nameAt(int minute) { return QStringLiteral("20270104-10%1-PC07-pupil07-0000000%2.csv").arg(minute, 2, 10, QLatin1Char('0')).arg(minute % 10); }

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// The whole records a folder holds, by pupil, as the journal reads them.
QStringList wholeRecords(const QString& folder)
{
    QStringList pupils;
    for (const QString& name : files(folder)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            if (const ReadRecord read = parseRecord(file.readAll()); read.record)
                pupils << read.record->pupil;
    }
    return pupils;
}

} // namespace

class TestDelivery : public QObject {
    Q_OBJECT
private slots:
    void newFile();
    void outboxInOrder();
    void aRunEndedBeforeClearingItsOutbox();
    void cutShortUnderTheName();
    void damagedKeptFileSetAside();
    void folderMissing();
    void anotherProgramDelivering();
    void keptWholeOrNotAtAll();
};

// Created exclusively: a name already there is never written over.
void TestDelivery::newFile()
{
    QTemporaryDir folder;
    const QByteArray bytes = recordAt(1);
    QCOMPARE(writeNewFile(folder.path(), "a.csv", bytes).outcome, FolderWrite::Outcome::Whole);
    QCOMPARE(writeNewFile(folder.path(), "a.csv", bytes).outcome, FolderWrite::Outcome::WasThere);
    QCOMPARE(writeNewFile(folder.path(), "a.csv", recordAt(1, "Другой Ученик")).outcome,
             FolderWrite::Outcome::NameTaken);
    QFile file(folder.filePath("a.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    const FolderWrite missing = writeNewFile(folder.filePath("gone"), "a.csv", bytes);
    QCOMPARE(missing.outcome, FolderWrite::Outcome::NotCreated);
    QVERIFY2(missing.problem.startsWith("нет папки"), qPrintable(missing.problem));
}

void TestDelivery::outboxInOrder()
{
    QTemporaryDir outbox, folder;
    for (int minute : {30, 10, 20})
        QVERIFY(keepInOutbox(outbox.path(), nameAt(minute), recordAt(minute, QStringLiteral("Ученик %1").arg(minute))).isEmpty());
    const DeliveryRound round = deliverOutbox(outbox.path(), folder.path());
    QCOMPARE(round.delivered, (QStringList{nameAt(10), nameAt(20), nameAt(30)}));
    QVERIFY(round.problem.isEmpty());
    QCOMPARE(files(folder.path()), round.delivered);
    QCOMPARE(files(outbox.path()).filter(".csv"), QStringList());
    // Nothing left to go twice.
    QCOMPARE(deliverOutbox(outbox.path(), folder.path()).delivered, QStringList());
    QCOMPARE(files(folder.path()).size(), 3);
}

// The folder has the record whole under its name, and the outbox still
// holds it: taken as delivered, not written again.
void TestDelivery::aRunEndedBeforeClearingItsOutbox()
{
    QTemporaryDir outbox, folder;
    put(folder.filePath(nameAt(1)), recordAt(1));
    QVERIFY(keepInOutbox(outbox.path(), nameAt(1), recordAt(1)).isEmpty());
    QCOMPARE(deliverOutbox(outbox.path(), folder.path()).delivered, QStringList{nameAt(1)});
    QCOMPARE(files(folder.path()), QStringList{nameAt(1)});
    QCOMPARE(files(outbox.path()).filter(".csv"), QStringList());
}

// A write that failed half way left a cut-short file under the name: the
// record goes under a new one, and the folder holds it whole once.
void TestDelivery::cutShortUnderTheName()
{
    QTemporaryDir outbox, folder;
    put(folder.filePath(nameAt(1)), recordAt(1).left(recordAt(1).size() / 2));
    QVERIFY(keepInOutbox(outbox.path(), nameAt(1), recordAt(1)).isEmpty());
    const DeliveryRound round = deliverOutbox(outbox.path(), folder.path());
    QCOMPARE(round.delivered, QStringList{nameAt(1)});
    QCOMPARE(files(folder.path()).size(), 2);
    QCOMPARE(wholeRecords(folder.path()), QStringList{"Петров Пётр"});
    QVERIFY(files(folder.path()).contains(nameAt(1)));
    QCOMPARE(files(outbox.path()).filter(".csv"), QStringList());
}

void TestDelivery::damagedKeptFileSetAside()
{
    QTemporaryDir outbox, folder;
    put(outbox.filePath(nameAt(1)), recordAt(1).left(recordAt(1).size() / 2));
    QVERIFY(keepInOutbox(outbox.path(), nameAt(2), recordAt(2)).isEmpty());
    const DeliveryRound round = deliverOutbox(outbox.path(), folder.path());
    QCOMPARE(round.delivered, QStringList{nameAt(2)});
    QCOMPARE(round.setAside.size(), 1);
    QVERIFY2(round.setAside[0].startsWith(nameAt(1)) && round.setAside[0].contains("не дописана"),
             qPrintable(round.setAside[0]));
    QCOMPARE(files(folder.path()), QStringList{nameAt(2)});
    QCOMPARE(files(outbox.path()), QStringList{nameAt(1) + ".damaged"});
}

void TestDelivery::folderMissing()
{
    QTemporaryDir outbox, parent;
    QVERIFY(keepInOutbox(outbox.path(), nameAt(1), recordAt(1)).isEmpty());
    const QString folder = parent.filePath("8a");
    const DeliveryRound round = deliverOutbox(outbox.path(), folder);
    QVERIFY(round.delivered.isEmpty());
    QCOMPARE(round.problem, "нет папки " + QDir::toNativeSeparators(folder));
    QCOMPARE(files(outbox.path()).filter(".csv"), QStringList{nameAt(1)});
    // Delivered once the folder is there.
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(deliverOutbox(outbox.path(), folder).delivered, QStringList{nameAt(1)});
}

void TestDelivery::anotherProgramDelivering()
{
    QTemporaryDir outbox, folder;
    QVERIFY(keepInOutbox(outbox.path(), nameAt(1), recordAt(1)).isEmpty());
    QLockFile other(outbox.filePath("delivering.lock"));
    QVERIFY(other.tryLock());
    const DeliveryRound round = deliverOutbox(outbox.path(), folder.path());
    QVERIFY(round.delivered.isEmpty());
    QVERIFY2(round.problem.contains("другая копия"), qPrintable(round.problem));
    QCOMPARE(files(folder.path()), QStringList());
    other.unlock();
    QCOMPARE(deliverOutbox(outbox.path(), folder.path()).delivered, QStringList{nameAt(1)});
}

// The outbox holds a record whole under its name or not at all; where it
// cannot be made, the reason.
void TestDelivery::keptWholeOrNotAtAll()
{
    QTemporaryDir home;
    const QString outbox = home.filePath("data/outbox");
    QVERIFY(keepInOutbox(outbox, nameAt(1), recordAt(1)).isEmpty());
    QCOMPARE(files(outbox), QStringList{nameAt(1)});
    put(home.filePath("file"), "x");
    QVERIFY(!keepInOutbox(home.filePath("file/outbox"), nameAt(1), recordAt(1)).isEmpty());
    QVERIFY(!keepInOutbox(QString(), nameAt(1), recordAt(1)).isEmpty());
}

QTEST_GUILESS_MAIN(TestDelivery)
#include "test_delivery.moc"
