#pragma once

#include "settings/RVALocalize.h"

#include <memory>

// Makes a fresh localizer over the built-in English texts the one in use for the lifetime of
// this object (texts written back stay in memory), and puts the previous one back afterwards.
// Gives a test the shipped English texts whatever other tests of the program did before it.
class TScopedLocalizer
{
public:
    TScopedLocalizer()
        : fPrevious(InstallLocalizer(TRVALocalizer::CreateBuiltIn()))
    {}
    // Installs `localizer` instead (a test's own program folder, say).
    explicit TScopedLocalizer(std::unique_ptr<TRVALocalizer> localizer)
        : fPrevious(InstallLocalizer(std::move(localizer)))
    {}
    ~TScopedLocalizer() { InstallLocalizer(std::move(fPrevious)); }
    TScopedLocalizer(const TScopedLocalizer &) = delete;
    TScopedLocalizer &operator=(const TScopedLocalizer &) = delete;

private:
    std::unique_ptr<TRVALocalizer> fPrevious;
};
