// Installing a bank with the wave bank and PAD cache beside it, and the user's own WAV files.

#include "processor/CHalvexa.h"

#include "processor/DataFolder.h"
#include "processor/ProcessWide.h"
#include "core/util/FixedName.h"
#include "core/util/Utf8Prefix.h"
#include "patches/InstallCopy.h"
#include "waves/WaveBankList.h"

namespace
{
halvexa::MessageRequest errorMessage(const juce::String& title, const juce::String& text)
{
    halvexa::MessageRequest request;
    request.icon = halvexa::DialogIcon::warning;
    request.title = title;
    request.text = text;
    return request;
}

// The sibling wave bank: a folder is copied whole (links skipped), a file as it is. Nothing
// happens when there is none or one of that name is installed already.
bool installSiblingWaveBank(const juce::File& source, const juce::File& wavesFolder)
{
    if (!source.exists() || source.isSymbolicLink())
        return true;
    const auto destination = plainChildFile(wavesFolder, source.getFileName());
    if (destination == juce::File() || isOccupied(destination))
        return true;
    return source.isDirectory() ? copyFolderTree(source, destination, false) : copyToNewFile(source, destination);
}
} // namespace

void CHalvexa::installBank(const juce::File& bankFile)
{
    auto& runner = getDialogRunner();
    const auto name = bankFile.getFileName();
    const auto data = getUserDataFolder();
    const auto target = plainChildFile(data.getChildFile("Banks"), name);

    // An empty path has no name; checking it first keeps it from naming the "Banks" folder itself.
    const bool named = bankFile != juce::File() && target != juce::File();
    if (named && isOccupied(target))
    {
        runner.showMessage(errorMessage("Error", "Another Bank has the same name"));
        return;
    }
    if (!named || !bankFile.existsAsFile())
    {
        runner.showMessage(errorMessage("Error", "Bank file not found"));
        return;
    }
    if (!copyToNewFile(bankFile, target))
    {
        runner.showMessage(errorMessage("Error", "Error copying file"));
        return;
    }

    const auto folder = bankFile.getParentDirectory();
    const auto waveBank = plainChildFile(folder, bankFile.getFileNameWithoutExtension() + ".hwb");
    if (!installSiblingWaveBank(waveBank, data.getChildFile("Waves")))
    {
        runner.showMessage(errorMessage("Error", "Error copying wave bank file"));
        return;
    }

    // Always into the normal cache; the eco cache is rendered on its own.
    const auto padCache = folder.getChildFile("PADCache");
    if (padCache.isDirectory() && !padCache.isSymbolicLink()
        && !copyFolderTree(padCache, data.getChildFile("Cache").getChildFile("PADCache"), true))
    {
        runner.showMessage(errorMessage("Error", "Error copying PAD cache file"));
        return;
    }

    processWide().currentBankName = name;
    rescanBanks();
    if (const int index = findListedBank(name); index >= 0)
        loadBank(index);
    sendChangeMessage();
}

// ---- user waves ----------------------------------------------------------------------------

// An installation of user waves in progress: it pauses at each message and goes on when the
// message is closed.
struct CHalvexa::UserWaveInstall
{
    juce::Array<juce::File> files;
    juce::File folder;
    int next = 0;
    bool conflict = false;  // a name was taken: nothing further is copied
    bool failed = false;    // a copy failed or a file was missing: nothing is selected
};

void CHalvexa::installUserWaves(const juce::Array<juce::File>& files)
{
    auto job = std::make_shared<UserWaveInstall>();
    job->files = files;
    job->folder = getUserDataFolder().getChildFile("Waves").getChildFile("User.hwb");
    if (!job->folder.isDirectory())
        job->folder.createDirectory();
    continueUserWaveInstall(std::move(job));
}

void CHalvexa::continueUserWaveInstall(std::shared_ptr<UserWaveInstall> job)
{
    auto& runner = getDialogRunner();
    std::weak_ptr<bool> alive = aliveToken;
    auto resume = [this, alive, job](int) {
        if (!alive.expired())
            continueUserWaveInstall(job);
    };

    while (job->next < job->files.size())
    {
        const auto& file = job->files.getReference(job->next++);
        const auto name = file.getFileName();
        const auto destination = plainChildFile(job->folder, name);
        if (destination == juce::File())
        {
            job->failed = true;
            continue;
        }
        if (isOccupied(destination))
        {
            job->conflict = true;
            runner.showMessage(errorMessage("File Already Exists",
                                            "The file " + name + " already exists in the User.hwb folder."),
                               resume);
            return;
        }
        if (job->conflict || job->failed)
            continue;
        if (!file.existsAsFile())
        {
            job->failed = true;
            continue;
        }
        if (!copyToNewFile(file, destination))
        {
            job->failed = true;
            runner.showMessage(errorMessage("Error", "Error copying file"), resume);
            return;
        }
    }

    rebuildWaveBankList(getUserDataFolder().getChildFile("Waves"));
    if (job->files.size() == 1 && !job->conflict && !job->failed)
        selectLayerWaveByName(loadRelaxed(bank->globals.editLayer) & 3, "User", job->files[0].getFileNameWithoutExtension());
}

void CHalvexa::selectLayerWaveByName(int layer, const juce::String& bankName, const juce::String& waveName)
{
    if (layer < 0 || layer >= kNumLayers)
        return;
    // On the layer's loader thread, after any load already asked for; the caller waits for it.
    runWaveJob(layer, true, [this, layer, bankName, waveName] {
        int bankIndex = 0;
        for (int i = 0; i < getNumWaveBanks(); ++i)
            if (getWaveBankName(i) == bankName)
            {
                bankIndex = i;
                break;
            }
        auto& program = getCurrentProgramRecord();
        auto& loader = waveLoaders[size_t(layer)];
        const auto storedBankName = utf8Prefix(getWaveBankName(bankIndex), kNameLength - 1);
        {
            const juce::ScopedLock lock(renderLock);  // hosts copy the record under it
            writeFixedName(program.layers[layer].wave_bank_name, storedBankName, false);
        }
        loader.selectBank(bankIndex);

        int waveIndex = 0;
        for (int i = 0; i < loader.getNumWaves(); ++i)
            if (loader.getWaveName(i) == waveName)
            {
                waveIndex = i;
                break;
            }
        selectLayerWaveNow(program, layer, waveIndex);
    });
    sendChangeMessage();
}
