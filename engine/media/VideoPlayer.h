#pragma once
// Plays a video file into a raw image. Frames are decoded on the main thread in the frame loop
// (also headless), paced by game time or, if asked, real time; loopPointReached is raised when the
// file's video stream really ends. A file that does not open or decode is logged, stops the player and
// raises errorReceived instead (no end event); without the video plug-in every video fails so.
//
// A sound track plays through the backend's output where it takes fed sound (not headless, nor with
// no sound device): decoded a second ahead of what is heard, it plays through the global pause
// (a video holds the game's sounds, not its own), under the master volume and the settings' sound
// switch, and the picture follows what has been heard of it. Once the track has been heard to its
// end (or without one), the picture goes on by the clock it was asked for. While the application is
// out of focus both stand still: the track is held with the game's sounds.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RegistryFwd.h"
#include "engine/ui/RawImage.h"

class VideoDecoder;

// Where the player takes its video from.
enum class VideoSource : int32_t { VideoClip = 0, Url = 1 };

class VideoPlayer : public Component {
public:
    VideoSource source = VideoSource::Url;  // only Url plays here
    std::string url;                        // file path (or file:// address) of the video
    Handle<RawImage> targetImage;           // shows the decoded frames, if set
    bool isLooping = false;                 // start again at the end (the end event is still raised)
    bool realTime = false;                  // pace by real time instead of game time
    float volume = 1;                       // of its sound track, 0..1 (under the master volume)
    Event loopPointReached;                 // the video reached its end
    Event errorReceived;                    // the video could not be opened or decoded; it has stopped

    VideoPlayer();
    ~VideoPlayer() override;

    static void Register(ClassBinder<VideoPlayer>& c);

    void Play();  // opens url and plays it from the start
    void Stop();  // stops and forgets the file
    void Update() override;
    void OnDisable() override;  // a hidden player stops

    bool isPlaying() const { return playing_; }
    double time() const { return clock_; }  // seconds played
    double length() const;                  // the stream's duration; 0 when nothing is open
    int framesShown() const { return framesShown_; }
    bool soundPlaying() const { return sound_; }  // the sound track is going to the output

private:
    void Finish();
    void Fail(const std::string& error);
    void OpenSound();          // the track to the output, if both the file and the output have it
    void FeedSound();          // decodes the track to a second ahead of what is heard
    void CloseSound();         // stops it and lets the output's source go
    bool SoundClocks() const;  // the picture follows the track now
    float SoundShare() const;  // what the output plays it at: its volume, 0 with the sound switch off
    int soundSource_ = 0;      // the output's source number for the track; picked at the first
    bool sound_ = false;
    bool soundAway_ = false;   // the track's source is held with the game's: the application is out of focus
    bool soundEnded_ = false;  // the whole track has been decoded
    bool soundStarted_ = false;        // soundStart_ is known
    double soundStart_ = 0;            // the track's time at its first sample
    int soundRate_ = 0;                // frames a second the track is made at
    std::vector<int16_t> soundPiece_;  // decoded, not yet queued
    float soundVolume_ = -1;           // what the output was last told
    std::unique_ptr<VideoDecoder> decoder_;
    bool playing_ = false;
    double clock_ = 0;
    int framesShown_ = 0;
    bool pendingFrame_ = false;  // a decoded frame waits for its time
    double pendingPts_ = 0;      // that frame's time, seconds
    bool ended_ = false;         // the decoder has given every frame
};
