#pragma once

// The bridge to the app's Java side, as the game's library exports it: the functions that call the
// static methods of the Java helper class, with plain symbol names. Each looks its method up by
// class, name and signature first; when the Java side lacks it, the call does nothing and answers 0
// (a null text for zelk_thirdpartOpt). A null text is sent as an empty one where a call has a text
// to send; a null address shows, updates and schedules nothing. Main thread; each call returns when
// the Java side's method has.
//
// The other direction, the native callbacks the Java side calls (Java_com_velquorn_VelquornJniHelper_*,
// declared in javaside/NativeCallbacks.h), is defined beside them: each posts its engine notification
// at once on the main thread, or hands the post to the main thread when it is called from another.
extern "C" {
// The generic operation; the answer is held by an auto-released engine string (valid until the end
// of the frame).
const char* zelk_thirdpartOpt(int code, const char* text);
void zelk_velquornLogEvent(const char* name, const char* parameters);
void zelk_onPlayerLoginSucc(const char* text);
// Action 0 schedules, 1 cancels the local notification with that id, shown after the seconds.
void zelk_pushLocalNotify(const char* text, int action, int id, int seconds);
void zelk_closeWebView(int tag);
void zelk_updateWebUrl(const char* url, int tag);
int zelk_isWifi();
// The rectangle in screen pixels from the top left.
void zelk_showWebUrl(const char* url, int x, int y, int width, int height, int tag);
void zelk_openExtWebUrl(const char* url);
void zelk_exitCurGame();
void zelk_restartCurGame();
}

// What the Java side's nativeReEnterGame does: one line in the log.
void nativeReEnterGame();
