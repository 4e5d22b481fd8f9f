#pragma once

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "BusPeer.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "platform/BusNames.h"
#include "platform/SharedMemory.h"

// A bus of its own for each test: a fresh namespace and configuration folder,
// removed again afterwards.
class BusFixture : public ::testing::Test {
 protected:
  BusFixture()
      : bus_namespace_(QStringLiteral("test-%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(next_bus_++)),
        names_(platform::BusNames::ForNamespace(bus_namespace_)) {}

  ~BusFixture() override {
    platform::SharedMemory::Remove(names_.shared_memory);
    for (const QString& path :
         {names_.writer_lock, names_.process_mark, names_.process_mark_gate}) {
      QFile::remove(path);
    }
  }

  // A started peer, or null after a failed expectation.
  std::unique_ptr<BusPeer> StartPeer() {
    auto peer = std::make_unique<BusPeer>(bus_namespace_, config_home_.Path());
    const bool started = peer->Start();
    EXPECT_TRUE(started) << "bus_peer did not start";
    return started ? std::move(peer) : nullptr;
  }

  const QString bus_namespace_;
  const platform::BusNames names_;
  TempDir config_home_;

 private:
  static inline int next_bus_ = 0;
};
