/*
 * Tests the conversion between the stored boss hot-key number and Qt key combinations. It also
 * tests BossKey, which registers the key through GlobalHotKey only while BossBtn is on and writes
 * a changed key to cfg.ini. A counting GlobalHotKey subclass records each registration, so the
 * tests see how often BossKey asks the system.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/AppConfig.h"
#include "app/BossHotKeyCode.h"
#include "app/BossKey.h"
#include "app/GlobalHotKey.h"
#include "common/IniFile.h"

namespace {

TEST(BossHotKeyCodeTest, StoredFormAndKeysConvertBothWays) {
  struct Case {
    int stored;
    QKeyCombination keys;
  };
  // Per these cases, the stored form puts a key code in the upper 16 bits and modifier bits below:
  // 1 Alt, 2 Ctrl, 4 Shift, 8 Meta. The default 3211266 is 0x310002, Ctrl with the 1 key. Keypad
  // keys carry codes of their own, so KeypadModifier has no bit.
  const Case cases[] = {
      {3211266, QKeyCombination(Qt::ControlModifier, Qt::Key_1)},  // the default
      {(0x51 << 16) | 1, QKeyCombination(Qt::AltModifier, Qt::Key_Q)},
      {(0x7B << 16) | 4 | 2, QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F12)},
      {(0x5A << 16) | 8, QKeyCombination(Qt::MetaModifier, Qt::Key_Z)},
      {(0x60 << 16) | 2, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0)},
      {(0x6B << 16) | 1, QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Plus)},
      {(0xBD << 16) | 2, QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)},
      {(0x20 << 16) | 1 | 2 | 4 | 8,
       QKeyCombination(Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_Space)},
      {(0x2E << 16) | 2, QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boss_hot_key::FromKeys(c.keys), c.stored) << std::hex << c.stored;
    EXPECT_EQ(boss_hot_key::ToKeys(c.stored), c.keys) << std::hex << c.stored;
  }
}

TEST(BossHotKeyCodeTest, ShiftedSymbolsAreStoredAsTheirKeyAndUnusableKeysAreRefused) {
  // Ctrl+Shift+! is stored with 0x31, the code the default gives the 1 key, plus the Shift bit.
  EXPECT_EQ(boss_hot_key::FromKeys(QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Exclam)),
            (0x31 << 16) | 4 | 2);
  EXPECT_EQ(boss_hot_key::FromKeys(QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Question)),
            (0xBF << 16) | 4 | 1);
  // Without a modifier the key would be taken from every program.
  EXPECT_FALSE(boss_hot_key::FromKeys(QKeyCombination(Qt::NoModifier, Qt::Key_A)));
  EXPECT_FALSE(boss_hot_key::FromKeys(QKeyCombination(Qt::ControlModifier, Qt::Key_VolumeUp)));
  EXPECT_FALSE(boss_hot_key::ToKeys(0x310000));       // no modifier
  EXPECT_FALSE(boss_hot_key::ToKeys(0x0002));         // no key
  EXPECT_FALSE(boss_hot_key::ToKeys((0xFF << 16) | 2));  // no such key
  EXPECT_FALSE(boss_hot_key::ToKeys(-1));
}

// Counts what the boss key asks of the system.
class CountingHotKey : public GlobalHotKey {
 public:
  // Reports success and remembers the keys, so BossKey sees every registration as taken.
  bool Register(QKeyCombination keys) override {
    ++registrations;
    registered = keys;
    return true;
  }
  void Unregister() override { registered.reset(); }

  int registrations = 0;
  std::optional<QKeyCombination> registered;
};

class BossKeyTest : public ::testing::Test {
 protected:
  // Points the config at a fresh cfg.ini in the temporary folder, which ChangeKey writes to.
  BossKeyTest() { config_.cfg_path = dir_.Path("cfg.ini"); }

  TempDir dir_;
  AppConfig config_;
  CountingHotKey hot_key_;
};

TEST_F(BossKeyTest, RegisteredOnlyWhileBossBtnIsOn) {
  BossKey boss(config_, hot_key_);
  int toggles = 0;
  QObject::connect(&boss, &BossKey::ToggleRequested, [&] { ++toggles; });
  // With BossBtn off by default, nothing is registered and a press does not toggle.
  boss.ApplyOptions();
  EXPECT_EQ(hot_key_.registrations, 0);
  emit hot_key_.Pressed();
  EXPECT_EQ(toggles, 0);

  config_.boss_btn = 1;
  boss.ApplyOptions();
  // A second ApplyOptions with the same key must not register again, hence one registration.
  boss.ApplyOptions();
  EXPECT_EQ(hot_key_.registrations, 1);
  EXPECT_EQ(hot_key_.registered, QKeyCombination(Qt::ControlModifier, Qt::Key_1));
  emit hot_key_.Pressed();
  EXPECT_EQ(toggles, 1);

  config_.boss_btn = 0;
  boss.ApplyOptions();
  // Turning BossBtn off unregisters the key.
  EXPECT_FALSE(hot_key_.registered);
  EXPECT_FALSE(boss.IsRegistered());
}

TEST_F(BossKeyTest, ChangedKeyIsWrittenAtOnceAndRegisteredAnew) {
  BossKey boss(config_, hot_key_);
  const int alt_q = (0x51 << 16) | 1;
  // ChangeKey writes PrivacySet/BossHotKey at once, even while BossBtn is off and nothing gets
  // registered.
  EXPECT_TRUE(boss.ChangeKey(alt_q));
  EXPECT_EQ(IniFile(config_.cfg_path).ReadInt(u"PrivacySet", u"BossHotKey", 0), alt_q);
  EXPECT_EQ(hot_key_.registrations, 0);  // "BossBtn" is off

  config_.boss_btn = 1;
  boss.ApplyOptions();
  const int ctrl_f9 = (0x78 << 16) | 2;
  EXPECT_TRUE(boss.ChangeKey(ctrl_f9));
  // One registration is ApplyOptions with Alt+Q and one is Ctrl+F9. Setting the same key again
  // returns false and registers nothing.
  EXPECT_EQ(hot_key_.registrations, 2);
  EXPECT_EQ(hot_key_.registered, QKeyCombination(Qt::ControlModifier, Qt::Key_F9));
  EXPECT_FALSE(boss.ChangeKey(ctrl_f9));
  EXPECT_EQ(hot_key_.registrations, 2);
}

TEST_F(BossKeyTest, MiddleButtonNeedsBothOptions) {
  BossKey boss(config_, hot_key_);
  // The middle button toggles only when BossBtn and MouseMidKey are both 1.
  for (const auto& [boss_btn, mouse_mid_key, toggles] :
       {std::tuple{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}}) {
    config_.boss_btn = boss_btn;
    config_.mouse_mid_key = mouse_mid_key;
    EXPECT_EQ(boss.MiddleButtonToggles(), toggles) << boss_btn << mouse_mid_key;
  }
}

}  // namespace
