/*
 * Holds the process's one save record and builds the copy of it that the integrity hash is taken
 * from. QWDataBase turns that copy into JSON and hashes the text, both when saving and when
 * checking a loaded file, so changing which value lands in which member here makes stored hashes
 * stop matching.
 */
#include "core/SaveData.h"

#include <stdexcept>

#include "engine/Engine.h"

std::shared_ptr<SaveData> SaveData::Instance;

namespace {
// A fresh process has no record yet: start-up makes it.
[[maybe_unused]] const bool dropsRecordOnReset = (Engine::OnReset([] { SaveData::Instance.reset(); }), true);
}  // namespace

// Delegating to the default constructor first gives the members without a parameter their
// defaults, so an unhashed field such as MusicVolume is the same in every copy.
SaveData::SaveData(std::shared_ptr<MainJSONData> mainJSONData, int32_t cash, bool isOnMusic, bool isOnSound,
                   int32_t firsttime, bool removeAds, int32_t level, int32_t coins,
                   std::vector<PlayerData> playersData, float _gamePlayMusic, float _mainMenuMusic,
                   float _sfx, float _splash, int32_t _currentPlayer, std::vector<LevelData> _level,
                   int32_t _currentSelectedLevel, int32_t _gametime, bool _useSound, bool _unlocklevels,
                   bool _unlockcars, float audioVolume)
    : SaveData() {
    mainJSON = std::move(mainJSONData);
    Cash = cash;
    isMusicOn = isOnMusic;
    isSoundOn = isOnSound;
    FirstTime = firsttime;
    RemoveAds = removeAds;
    Level = level;
    Coins = coins;
    PlayersData = std::move(playersData);
    GamePlayMusic = _gamePlayMusic;
    MainMenuMusic = _mainMenuMusic;
    SFXVolume = _sfx;
    SplashSound = _splash;
    LastSelectedPlayer = _currentPlayer;
    LevelDatas = std::move(_level);
    LastSelectedLevel = _currentSelectedLevel;
    GameTime = _gametime;
    UseSound = _useSound;
    UnlockLevels = _unlocklevels;
    UnlockCars = _unlockcars;
    GameVolume = audioVolume;
}

SaveData SaveData::SaveObjectCreator() const {
    // Only Instance is read, not the object this is called on. With music on and sound off in the
    // record, the copy has isMusicOn false and isSoundOn true.
    if (!Instance) throw std::logic_error("SaveData::Instance is not set");
    const SaveData& r = *Instance;
    // The two sound flags trade places: every stored hash was made this way, so it must stay so.
    return SaveData(r.mainJSON, r.Cash, r.isSoundOn, r.isMusicOn, r.FirstTime, r.RemoveAds, r.Level, r.Coins,
                    r.PlayersData, r.GamePlayMusic, r.MainMenuMusic, r.SFXVolume, r.SplashSound,
                    r.LastSelectedPlayer, r.LevelDatas, r.LastSelectedLevel, r.GameTime, r.UseSound,
                    r.UnlockLevels, r.UnlockCars, r.GameVolume);
}
