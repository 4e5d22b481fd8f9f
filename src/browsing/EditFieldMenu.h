#pragma once

#include <QString>

class QAction;
class QLineEdit;
class QMenu;

// The edit entries both bars' fields put in their context menus, each under
// the field's own command identifier, enabled as the field allows.
class EditFieldMenu {
 public:
  struct Ids {
    int cut;
    int copy;
    int paste;
    int remove;
    int undo;
    int select_all;
  };

  // Cut, copy, paste, delete, then (after a separator when asked) undo and
  // select all.
  static void Add(QMenu* menu, QLineEdit* field, const Ids& ids, bool separator_before_undo);
  // The command identifier an entry carries; 0 for none.
  static int IdOf(const QAction* action);
  static QAction* AddEntry(QMenu* menu, int id, const QString& text);
};
