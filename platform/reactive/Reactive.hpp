#pragma once

// The whole reactive layer in one include.
#include "reactive/Disposable.hpp"
#include "reactive/Event.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/Observer.hpp"
#include "reactive/Property.hpp"
#include "reactive/Scheduler.hpp"
#include "reactive/Signal.hpp"
#include "reactive/SignalProducer.hpp"
