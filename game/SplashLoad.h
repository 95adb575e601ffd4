// SplashLoad: the splash screen. Loads "Start" in the background, fills the progress bar one
// percent a frame, then asks the host for the go-ahead ("prikaziContinue"); the host's callback
// nastaviContinueIzAS (or the continue button of a development run) switches "Start" in.
//
// Fields: loadingProgress (image), ContinueBtn, LoadingGO. Host calls: "HideBanner",
// "prikaziContinue". Routine: Check.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"

namespace gunsim {

class SceneLoad;

class SplashLoad : public Behaviour {
 public:
  Ref<Image> loadingProgress;
  Ref<Object> ContinueBtn;
  Ref<Object> LoadingGO;

  void onCreate() override;
  void start() override;
  void update() override;

  void nastaviContinueIzAS(const std::string& nesto);
  void OpenScene();
  void HideBanner();
  void zoviAS();
  Routine Check();

 private:
  std::shared_ptr<SceneLoad> async;
  float counter = 0;
  bool AdOk = false;
};

}  // namespace gunsim
