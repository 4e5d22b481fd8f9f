#pragma once

#include <QString>
#include <QStringList>

// What the text after the program name asks the start to do.
struct CommandLine {
  enum class Kind {
    kEmpty,            // normal start with the home pages
    kBind,             // send the binding report, then exit
    kSetDefVelloBro,   // full default-browser registration, then exit
    kSetDefBro,        // http and .htm associations, then exit
    kSetDefIEBro,      // give the associations back, then exit
    kNewWindow,        // open `address` in a frame of this process, no hand-over
    kAddress,          // open `address`, handed to a running frame when there is one
  };

  Kind kind = Kind::kEmpty;
  QString text;     // the whole command line text
  QString address;  // kNewWindow, kAddress; never a script address (then empty)
  QString bind_id;  // kBind

  static CommandLine Parse(const QString& text);
  // Joins the arguments after the program name into the command line text.
  static CommandLine FromArguments(const QStringList& arguments);

  bool IsSystemVerb() const;
};

QString Unquote(const QString& text);
