#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's whole content so that a crash leaves either the old or the
// new file, never half of one: the bytes go to a temporary file in the same
// folder, which is then renamed over the old one.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
