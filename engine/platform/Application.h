// The running program: quitting, the development-run flag, the orientation lock, today's date.
#pragma once

namespace gunsim {

// A day of the calendar: month 1 to 12, day 1 to 31.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(CalendarDate, CalendarDate) = default;
};

class Application {
 public:
  virtual ~Application() = default;
  // Ends the program after the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  // A development run skips host calls, leaderboard reports and the orientation lock.
  virtual bool isDevelopmentRun() const = 0;
  // Keeps the screen in landscape (nothing to do on a desktop).
  virtual void lockLandscape() = 0;
  // Today in local time; the one way behaviours learn the date.
  virtual CalendarDate today() const = 0;
};

}  // namespace gunsim
