#pragma once
// The save record: all of the player's progress, plus the live configuration document. The process
// has one current record, SaveData::Instance; only QWDataBase reads and writes its file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/MainJSONData.h"
#include "core/PlayerData.h"

class SaveData {
public:
    // The process-wide record; replaced only by the load's reset.
    static std::shared_ptr<SaveData> Instance;

    int32_t FirstTime = 0;           // carried in the file only
    float GameVolume = 1.0f;         // overall sound volume, set by the settings panel
    float GamePlayMusic = 1.0f;      // carried in the file only
    float MainMenuMusic = 1.0f;      // carried in the file only
    float MusicVolume = 1.0f;        // carried in the file only; not covered by the hash
    float SFXVolume = 1.0f;          // carried in the file only
    float SplashSound = 1.0f;        // carried in the file only
    bool RemoveAds = false;          // while true the network ad controller shows no interstitial or banner
    int32_t Level = 1;               // carried in the file only
    int32_t Coins = 5;               // the player's coin balance
    bool UseSound = true;            // carried in the file only
    int32_t LastSelectedPlayer = 0;  // carried in the file only
    int32_t LastSelectedLevel = 0;   // index of the level to play
    int32_t GameTime = 1;            // carried in the file only
    bool UnlockLevels = false;       // carried in the file only
    bool UnlockCars = false;         // carried in the file only
    std::vector<PlayerData> PlayersData;  // per-horse entries
    std::vector<LevelData> LevelDatas;    // one entry per level, index = level index
    std::string hashOfSaveData;           // integrity hash as last saved or loaded (64 hex digits)
    bool isMusicOn = true;                // carried in the file only
    bool isSoundOn = true;                // carried in the file only
    int32_t Cash = 0;                     // carried in the file only
    int32_t selectedTexture = 0;          // carried in the file only; not covered by the hash
    std::shared_ptr<MainJSONData> mainJSON = std::make_shared<MainJSONData>();  // the live document

    // A record with every default and a new document.
    SaveData() = default;
    // The defaults, then the given values; MusicVolume, hashOfSaveData and selectedTexture keep theirs.
    // The document is shared, not copied.
    SaveData(std::shared_ptr<MainJSONData> mainJSONData, int32_t cash, bool isOnMusic, bool isOnSound,
             int32_t firsttime, bool removeAds, int32_t level, int32_t coins,
             std::vector<PlayerData> playersData, float _gamePlayMusic, float _mainMenuMusic, float _sfx,
             float _splash, int32_t _currentPlayer, std::vector<LevelData> _level,
             int32_t _currentSelectedLevel, int32_t _gametime, bool _useSound, bool _unlocklevels,
             bool _unlockcars, float audioVolume);

    // The hash copy of SaveData::Instance (whichever record this is called on): the same values with
    // isMusicOn and isSoundOn trading places, and MusicVolume, selectedTexture and the hash at defaults.
    SaveData SaveObjectCreator() const;

    // Names the members for the JSON binding, in file order.
    template <class B>
    void Bind(B& b) {
        b("FirstTime", FirstTime);
        b("GameVolume", GameVolume);
        b("GamePlayMusic", GamePlayMusic);
        b("MainMenuMusic", MainMenuMusic);
        b("MusicVolume", MusicVolume);
        b("SFXVolume", SFXVolume);
        b("SplashSound", SplashSound);
        b("RemoveAds", RemoveAds);
        b("Level", Level);
        b("Coins", Coins);
        b("UseSound", UseSound);
        b("LastSelectedPlayer", LastSelectedPlayer);
        b("LastSelectedLevel", LastSelectedLevel);
        b("GameTime", GameTime);
        b("UnlockLevels", UnlockLevels);
        b("UnlockCars", UnlockCars);
        b("PlayersData", PlayersData);
        b("LevelDatas", LevelDatas);
        b("hashOfSaveData", hashOfSaveData);
        b("isMusicOn", isMusicOn);
        b("isSoundOn", isSoundOn);
        b("Cash", Cash);
        b("selectedTexture", selectedTexture);
        b("mainJSON", mainJSON);
    }
};
