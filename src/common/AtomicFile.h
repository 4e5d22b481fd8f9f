#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's whole content so that a crash leaves either the old or the
// new file, never half of one: the bytes go to a temporary file in the same
// folder, which is then renamed over the old one. An existing file keeps its
// permissions; a new one gets the default ones.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for the user's state files (options, lists, stores): the file that
// results is readable and writable by its owner only.
bool WritePrivateFileAtomically(const QString& path, const QByteArray& bytes,
                                QString* error = nullptr);

// A file of ours that did not parse is kept for the user (and for a person
// looking into it) instead of being overwritten: it is renamed to
// KeptAsidePath, replacing an older one. True when the file is gone from its
// place.
bool KeepFileAside(const QString& path);
QString KeptAsidePath(const QString& path);
