#pragma once
// What the program was started with: its command-line arguments and whether it runs with the
// operating system's administrator rights (effective uid 0). Tests stand in values of their own.

#include <QStringList>
#include <optional>

// The arguments after the program name.
QStringList ProgramArguments();
bool RunsAsAdministrator();

// Null restores the real values.
void OverrideProgramArguments(std::optional<QStringList> arguments);
void OverrideAdministrator(std::optional<bool> administrator);
