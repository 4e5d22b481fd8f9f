/*
 * Turns the text after the program name into a CommandLine. Checks run in a fixed order: the bind
 * prefix, the three exact system verbs, "/newwindow " anywhere in the text, and finally the whole
 * text as an address.
 */
#include "app/CommandLine.h"

#include "browsing/ScriptAddress.h"

namespace {

const QString kBindPrefix = QStringLiteral("bind_");
const QString kNewWindowVerb = QStringLiteral("/newwindow ");

}  // namespace

// Trims blanks, then drops at most one quote at each end independently: "a b" in quotes becomes a
// b, and a lone leading quote is simply removed.
QString Unquote(const QString& text) {
  QString result = text.trimmed();
  if (result.startsWith(u'"')) result.remove(0, 1);
  if (result.endsWith(u'"')) result.chop(1);
  return result;
}

CommandLine CommandLine::Parse(const QString& text) {
  CommandLine line;
  line.text = text;
  if (text.isEmpty()) return line;

  // The prefix test comes first, so "bind_SetDefBro" is a bind whose id is "SetDefBro".
  if (text.startsWith(kBindPrefix)) {
    line.kind = Kind::kBind;
    line.bind_id = text.mid(kBindPrefix.size());
  } else if (text == u"SetDefVelloBro") {
    line.kind = Kind::kSetDefVelloBro;
  } else if (text == u"SetDefBro") {
    line.kind = Kind::kSetDefBro;
  } else if (text == u"SetDefIEBro") {
    line.kind = Kind::kSetDefIEBro;
  } else if (const qsizetype at = text.indexOf(kNewWindowVerb); at >= 0) {
    line.kind = Kind::kNewWindow;
    line.address = Unquote(text.mid(at + kNewWindowVerb.size()));
  } else {
    line.kind = Kind::kAddress;
    line.address = Unquote(text);
  }
  // Whoever starts the program may not run script in a page it shows.
  if (IsScriptAddress(line.address)) line.address.clear();
  return line;
}

CommandLine CommandLine::FromArguments(const QStringList& arguments) {
  // The platform splits the line at blanks; joining restores " /newwindow " + address.
  return Parse(arguments.mid(1).join(u' '));
}

bool CommandLine::IsSystemVerb() const {
  return kind == Kind::kBind || kind == Kind::kSetDefVelloBro || kind == Kind::kSetDefBro ||
         kind == Kind::kSetDefIEBro;
}
