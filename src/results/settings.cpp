// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/settings.h"

#include "messages.h"

#include <QSettings>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Whether the scope's key is there. On Windows QSettings opens the first key
// it reads from for writing, and so creates it where it may (the user's, and
// the computer's for an administrator): asked where nothing is set, it would
// leave two empty keys in the registry that nothing removes. So it is asked
// only where the key is there already (in the registry view QSettings
// reads, the program's own: the 64-bit one).
bool hasKey(QSettings::Scope scope)
{
#ifdef Q_OS_WIN
    const QString path = QStringLiteral("Software\\%1\\%2")
                             .arg(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication));
    HKEY key = nullptr;
    if (RegOpenKeyExW(scope == QSettings::UserScope ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE,
                      reinterpret_cast<const wchar_t*>(path.utf16()), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
#else
    Q_UNUSED(scope);
#endif
    return true;
}

// One scope's setting alone: without fallbacks each object reads one file
// (one registry key), so the order of precedence is the program's own.
QString setting(QSettings::Scope scope)
{
    if (!hasKey(scope))
        return {};
    QSettings settings(QSettings::NativeFormat, scope, QString::fromLatin1(kSettingsOrganization),
                       QString::fromLatin1(kSettingsApplication));
    settings.setFallbacksEnabled(false);
    const QVariant value = settings.value(QString::fromLatin1(kResultsFolderKey));
    // The INI format reads a comma outside quotes as a list's: the commas
    // are put back (the spaces after them the format has taken away).
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).trimmed();
    return value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
}

} // namespace

std::optional<ResultsFolder> resultsFolder(const QStringList& arguments)
{
    const QString option = QString::fromLatin1(kResultsOption);
    std::optional<QString> given;
    bool withoutFolder = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == option) {
            const QString next = i + 1 < arguments.size() ? arguments[i + 1] : QString();
            if (next.trimmed().isEmpty() || next.startsWith(QLatin1String("--")))
                withoutFolder = true;
            else
                given = next, ++i;
        } else if (argument.startsWith(option + QLatin1Char('='))) {
            const QString value = argument.mid(option.size() + 1);
            if (value.trimmed().isEmpty())
                withoutFolder = true;
            else
                given = value;
        }
    }
    if (withoutFolder)
        say(Message::ResultsOptionWithoutFolder, {});
    if (given)
        return ResultsFolder{*given, ResultsFolder::From::CommandLine};
    if (const QString user = setting(QSettings::UserScope); !user.isEmpty())
        return ResultsFolder{user, ResultsFolder::From::User};
    if (const QString computer = setting(QSettings::SystemScope); !computer.isEmpty())
        return ResultsFolder{computer, ResultsFolder::From::Computer};
    return std::nullopt;
}
