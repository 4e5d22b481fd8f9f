/*
 * Provides the system-wide hot key under X11. CreateSystemHotKey returns an X11 implementation
 * when the Qt application runs on an xcb connection, and the do-nothing GlobalHotKey otherwise or
 * in builds without xcb. Register turns a Qt key combination into an X keysym, then into a keycode
 * from the server's keyboard mapping, and grabs that keycode on the root window once for each
 * lock-key variant. The native event filter then matches key presses against the stored keycode
 * and modifiers and emits Pressed. A zero keycode_ marks that nothing is grabbed.
 */
#include "app/X11GlobalHotKey.h"

#ifdef VELLO_HAVE_XCB

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <array>
#include <optional>

namespace {

// Only these four modifiers are compared when a press arrives, so lock bits in the event state
// never stop a match.
constexpr uint16_t kModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// Caps Lock and Num Lock must not stop the key: it is grabbed with each.
constexpr std::array<uint16_t, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Tries keypad digits and function keys by offset first, then the named table (the keypad flag
// must match too), then letters and printable ASCII; anything else gets no keysym. Example:
// Qt::Key_F3 gives 0xffbe + 2, and a non-keypad Qt::Key_Plus misses the table and returns its own
// ASCII code.
std::optional<uint32_t> KeysymOf(Qt::Key key, bool keypad) {
  struct Named {
    Qt::Key key;
    bool keypad;
    uint32_t keysym;
  };
  static constexpr Named kNamed[] = {
      {Qt::Key_Backspace, false, 0xff08}, {Qt::Key_Tab, false, 0xff09},     {Qt::Key_Return, false, 0xff0d},
      {Qt::Key_Pause, false, 0xff13},     {Qt::Key_Escape, false, 0xff1b},  {Qt::Key_Home, false, 0xff50},
      {Qt::Key_Left, false, 0xff51},      {Qt::Key_Up, false, 0xff52},      {Qt::Key_Right, false, 0xff53},
      {Qt::Key_Down, false, 0xff54},      {Qt::Key_PageUp, false, 0xff55},  {Qt::Key_PageDown, false, 0xff56},
      {Qt::Key_End, false, 0xff57},       {Qt::Key_Insert, false, 0xff63},  {Qt::Key_Delete, false, 0xffff},
      {Qt::Key_Asterisk, true, 0xffaa},   {Qt::Key_Plus, true, 0xffab},     {Qt::Key_Minus, true, 0xffad},
      {Qt::Key_Period, true, 0xffae},     {Qt::Key_Slash, true, 0xffaf},
  };
  // Checked before the ASCII range, which would otherwise give a keypad digit the main-row keysym.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return 0xffb0 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
  for (const Named& named : kNamed) {
    if (named.key == key && named.keypad == keypad) return named.keysym;
  }
  // Qt reports letters in upper case; they map to the lower-case keysym, and Shift travels only in
  // the modifier mask.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
  if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return uint32_t(key);
  return std::nullopt;
}

uint16_t ModifiersOf(Qt::KeyboardModifiers modifiers) {
  uint16_t mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
  if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
  return mask;
}

class X11GlobalHotKey : public GlobalHotKey, public QAbstractNativeEventFilter {
 public:
  // The root window of the connection's first screen receives the grabs. The filter is installed
  // at once but ignores everything until a key is registered.
  explicit X11GlobalHotKey(xcb_connection_t* connection)
      : connection_(connection), root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~X11GlobalHotKey() override {
    Unregister();
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  // Any earlier grab is released first, so one object holds at most one key. Returns false when
  // the key has no keysym, has no keycode in the current mapping, or any of the four grabs fails;
  // a partial grab is undone in that case.
  bool Register(QKeyCombination keys) override {
    Unregister();
    const std::optional<uint32_t> keysym = KeysymOf(keys.key(), keys.keyboardModifiers() & Qt::KeypadModifier);
    const std::optional<xcb_keycode_t> keycode = keysym ? KeycodeOf(*keysym) : std::nullopt;
    if (!keycode) return false;
    keycode_ = *keycode;
    modifiers_ = ModifiersOf(keys.keyboardModifiers());
    for (const uint16_t variant : kLockVariants) {
      // The checked request together with xcb_request_check waits for the server's answer, so a
      // refusal shows up here rather than as a later asynchronous error.
      const xcb_void_cookie_t cookie = xcb_grab_key_checked(connection_, 1, root_, modifiers_ | variant, keycode_,
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      // Another program holds the key.
      if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        free(error);
        Unregister();
        return false;
      }
    }
    return true;
  }

  void Unregister() override {
    if (keycode_ == 0) return;
    for (const uint16_t variant : kLockVariants) xcb_ungrab_key(connection_, keycode_, root_, modifiers_ | variant);
    // Ungrab requests are only queued; flushing sends them now, including when called from the
    // destructor.
    xcb_flush(connection_);
    keycode_ = 0;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (keycode_ == 0 || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client; clearing it lets such presses count too.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Returning true consumes the press, so Qt does not deliver it further.
    if (press->detail != keycode_ || (press->state & kModifierMask) != modifiers_) return false;
    emit Pressed();
    return true;
  }

 private:
  // Scans the server's keysym table, which holds keysyms_per_keycode entries per keycode starting
  // at min_keycode; the first hit's index divided by that width gives the keycode. Example: with
  // min_keycode 8 and 7 entries per keycode, index 30 means keycode 8 + 4 = 12.
  std::optional<xcb_keycode_t> KeycodeOf(uint32_t keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
    if (!reply) return std::nullopt;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per_keycode = reply->keysyms_per_keycode;
    std::optional<xcb_keycode_t> found;
    for (int i = 0; i < count * per_keycode && !found; ++i) {
      if (keysyms[i] == keysym) found = xcb_keycode_t(setup->min_keycode + i / per_keycode);
    }
    // The reply is allocated by xcb and freed here whether or not a keycode was found.
    free(reply);
    return found;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_keycode_t keycode_ = 0;
  uint16_t modifiers_ = 0;
};

}  // namespace

std::unique_ptr<GlobalHotKey> CreateSystemHotKey() {
  // qGuiApp is null before a GUI application exists, and the X11 interface is null on other
  // platforms; both cases lead to the do-nothing key.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && x11->connection()) return std::make_unique<X11GlobalHotKey>(x11->connection());
  return std::make_unique<NullGlobalHotKey>();
}

#else

std::unique_ptr<GlobalHotKey> CreateSystemHotKey() { return std::make_unique<NullGlobalHotKey>(); }

#endif
