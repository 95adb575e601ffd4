// What the page does around the game: the saved files kept in IndexedDB, the flags from the
// address, the full screen started by the first touch (browsers allow none before one), the
// phone's tilt, the camera torch and sharing. Runs before the game's own code.
var Module = typeof Module !== "undefined" ? Module : {};

(function () {
  var DATA = "/data";
  var page = {};
  Module.gunsimPage = page;

  // ?trace=-&scene=shooting becomes --trace - --scene shooting; a name alone is a switch. A link
  // from anywhere can carry flags, so only those that touch no file are taken: no other data
  // folder, content, script or screenshot, and the trace only to the console.
  var takes = {
    scene: function (v) { return v !== ""; },
    seed: function (v) { return /^\d+$/.test(v); },
    trace: function (v) { return v === "-"; },
    dev: function (v) { return v === ""; },
  };
  var args = ["--data-dir", DATA, "--content", "/content",
              "--size", Math.max(64, innerWidth) + "x" + Math.max(64, innerHeight)];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!Object.prototype.hasOwnProperty.call(takes, key) || !takes[key](value)) {
      console.warn("gunsim: the page does not take ?" + key + (value ? "=" + value : ""));
      return;
    }
    args.push("--" + key);
    if (value !== "") args.push(value);
  });
  Module.arguments = args;

  // The data folder is read back from IndexedDB before the game starts. If it cannot be, nothing
  // is written back either: this run's empty folder would replace what was kept.
  var readBack = false;
  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("gunsim-data");
    FS.syncfs(true, function (err) {
      readBack = !err;
      if (err) console.warn("gunsim: the browser's storage cannot be read; this run keeps nothing:", err);
      removeRunDependency("gunsim-data");
    });
  });

  // One copy to IndexedDB at a time; a save during one is copied once it is done.
  var copying = false, again = false;
  page.keepFiles = function () {
    if (!readBack) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error("gunsim: saving to the browser's storage failed:", err);
      else console.info("gunsim: saved in the browser's storage");
      if (again) {
        again = false;
        page.keepFiles();
      }
    });
  };

  // The first line the game wrote to its error stream, for the page to show if it cannot start.
  var firstError = null;
  Module.printErr = function (text) {
    console.error(text);
    if (firstError === null) firstError = text;
  };
  function showStatus(text) {
    var status = document.getElementById("status");
    if (status) status.textContent = text;
  }
  // The player quit: the last frame stays under a word on how to play again.
  page.ended = function () {
    var status = document.getElementById("status") || document.body.appendChild(document.createElement("div"));
    status.id = "status";
    status.textContent = "gunsim has ended. Reload the page to play again.";
  };
  page.failed = function () {
    showStatus("gunsim cannot start: " + (firstError || "see the browser's console").replace(/^gunsim: /, ""));
  };

  // The first frame is on screen: the load is over.
  page.framed = function () {
    var status = document.getElementById("status");
    if (status) status.remove();
    page.firstFrameAt = performance.now();
    console.info("gunsim: first frame " + Math.round(page.firstFrameAt) + " ms after the page began to load");
  };

  function call(name, types, values) {
    if (Module.calledRun) Module.ccall(name, null, types, values);
  }

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") call("gunsim_page_hidden", [], []);
  });
  window.addEventListener("pagehide", function () { call("gunsim_page_hidden", [], []); });

  // The first touch takes a phone full screen, in landscape; the first touch, click or key asks
  // for the tilt (iOS asks only then). The sound starts then too: emscripten's OpenAL resumes
  // itself on it.
  function firstTouch(e) {
    ["pointerdown", "touchstart", "keydown"].forEach(function (t) {
      window.removeEventListener(t, firstTouch, true);
    });
    var root = document.documentElement;
    var touch = e.type === "touchstart" || e.pointerType === "touch";
    if (touch && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: "hide" }).then(function () {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock("landscape");
      }).catch(function () {});
    }
    askMotion();
  }
  ["pointerdown", "touchstart", "keydown"].forEach(function (t) {
    window.addEventListener(t, firstTouch, true);
  });

  // The phone's tilt: gravity in g, turned with the screen, the game's way round (a phone flat
  // on its back reads 0, 0, -1).
  function onMotion(e) {
    var g = e.accelerationIncludingGravity;
    if (!g || g.x === null) return;
    var angle = (screen.orientation ? screen.orientation.angle : window.orientation || 0);
    var r = angle * Math.PI / 180;
    var x = g.x * Math.cos(r) - g.y * Math.sin(r);
    var y = g.x * Math.sin(r) + g.y * Math.cos(r);
    call("gunsim_device_tilt", ["number", "number", "number"], [-x / 9.81, -y / 9.81, -g.z / 9.81]);
  }
  var motionAsked = false;
  function askMotion() {
    if (motionAsked || typeof DeviceMotionEvent === "undefined") return;
    motionAsked = true;
    // iOS asks the player first, and only from a touch.
    if (typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer === "granted") window.addEventListener("devicemotion", onMotion);
      }).catch(function () {});
    } else {
      window.addEventListener("devicemotion", onMotion);
    }
  }

  // The torch is the back camera's light; a stream is kept open once the player allows it.
  var torchTrack = null;
  page.askCamera = function () {
    var media = navigator.mediaDevices;
    if (!media || !media.getUserMedia) {
      call("gunsim_camera_answer", ["number"], [0]);
      return;
    }
    media.getUserMedia({ video: { facingMode: "environment" } }).then(function (stream) {
      var track = stream.getVideoTracks()[0];
      var can = track && track.getCapabilities && track.getCapabilities().torch;
      if (can) torchTrack = track;
      else stream.getTracks().forEach(function (t) { t.stop(); });
      call("gunsim_camera_answer", ["number"], [can ? 1 : 0]);
    }).catch(function () {
      call("gunsim_camera_answer", ["number"], [0]);
    });
  };
  page.torch = function (millis) {
    if (!torchTrack) return;
    torchTrack.applyConstraints({ advanced: [{ torch: true }] }).then(function () {
      setTimeout(function () {
        torchTrack.applyConstraints({ advanced: [{ torch: false }] }).catch(function () {});
      }, millis);
    }).catch(function () {});
  };

  // True when the browser shares it; false leaves the copy to the clipboard to the game.
  page.share = function (text) {
    if (navigator.share) {
      navigator.share({ title: "gunsim", text: text }).catch(function () {});
      return true;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function () {});
    }
    return false;
  };
})();
