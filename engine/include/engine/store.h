#pragma once
// The settings store: typed values kept as text, in memory and in one SQLite database written at
// every set. A file that refuses writes (locked, full, read-only) never stops the game: every get
// still sees every set, and the changes are written once the file takes them again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class UserDefault {
public:
    /// The process's store. Opens "UserDefault.sqlite" in the writable path on first use,
    /// unless open() chose another file. The pointer stays valid for the whole process.
    static UserDefault* getInstance();
    /// Closes the current database and chooses dbPath for the next use (empty: the default file again).
    static void open(const std::string& dbPath);
    /// Flushes and closes (logging changes that could not be written); the next use reopens the same file.
    static void close();

    // Short forms return false / 0 / 0.0 / 0.0 / "". Defaults stand for keys never written.
    bool getBoolForKey(const std::string& key) const { return getBoolForKey(key, false); }
    bool getBoolForKey(const std::string& key, bool def) const;
    int getIntegerForKey(const std::string& key) const { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const std::string& key, int def) const;
    float getFloatForKey(const std::string& key) const { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(const std::string& key, float def) const;
    double getDoubleForKey(const std::string& key) const { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const std::string& key, double def) const;
    std::string getStringForKey(const std::string& key) const { return getStringForKey(key, std::string()); }
    std::string getStringForKey(const std::string& key, const std::string& def) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;
    /// Writes any changes the file refused before (reopening a read-only file for it) and
    /// checkpoints the WAL into the database file. Sets never depend on it to be seen; the
    /// platform calls it when the app goes to the background.
    void flush();
    /// Every key and its stored text, sorted by key (bytewise).
    std::vector<std::pair<std::string, std::string>> allValues() const;
    /// Removes every key.
    void clearAll();
    /// The database file in use (":memory:" when no file could be opened).
    std::string databasePath() const;

    // Value text rules, shared with anything that reads stored text.
    static std::string formatFloat(float v);
    static std::string formatDouble(double v);
    /// Optional sign and leading digits, saturating at the int range; false when there are no digits.
    static bool parseInteger(const std::string& text, int& out);
    /// The leading number, as strtod reads it in the C locale; false when there is none.
    static bool parseFloat(const std::string& text, float& out);
    static bool parseDouble(const std::string& text, double& out);
    /// "true", "false" or a whole number (non-zero = true).
    static bool parseBool(const std::string& text, bool& out);

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    struct Impl;
    UserDefault();
    ~UserDefault();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
