#pragma once

#include <memory>

#include "app/AppConfig.h"
#include "app/BrowsingSession.h"
#include "app/CommandLine.h"
#include "app/CpuLoadSampler.h"
#include "app/StartupServices.h"

class FrameFeatures;
class MainFrame;
class QWebEngineProfile;
class QString;

// The program's start and exit, in their fixed order: folders, special verbs,
// first-process test, pending update, hand-over to a running frame, options,
// the frame with its first pages, and at exit the options saved.
class Startup {
 public:
  explicit Startup(StartupServices services);
  ~Startup();

  // Runs the whole start, the message loop and the exit; returns the exit code.
  int Run();

 private:
  void HandleSystemVerb(const CommandLine& line);
  bool RunPendingUpdate();
  bool HandOverTo(qint64 frame_id, const QString& address);
  void LoadOptions();
  int RunFrame(const CommandLine& line, int unclosed_pages);
  void OpenFirstPages(const CommandLine& line, bool show_recovery_page);
  void OpenHomePages(bool show_recovery_page);
  void ListenForHandOvers();
  void SaveFrameRectangle();

  StartupServices services_;
  AppConfig config_;
  CpuLoadSampler cpu_sampler_;
  QWebEngineProfile* profile_ = nullptr;
  std::unique_ptr<BrowsingSession> session_;
  std::unique_ptr<MainFrame> frame_;
  std::unique_ptr<FrameFeatures> features_;
};
