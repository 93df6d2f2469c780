#pragma once

struct Context;

// The route renumbering "順路再設定": for every district from the first to the last, the
// district's customers (of every class) get the route numbers first, first + step,
// first + 2 × step, ... in their previous route order (each district starts again at the first
// number). Districts without customers are passed over.
struct RouteRenumbering
{
    int firstDistrict = 0;   // 0: the lowest district code
    int lastDistrict = 0;    // 0: the highest district code
    long long firstNumber = 0;
    long long step = 0;
};

// What a run did; customers 0 and done false when nothing was renumbered.
struct RouteRenumberingResult
{
    bool done = false;
    int districts = 0;   // districts with customers renumbered
    int customers = 0;
};

// Renumbers in one transaction: all or nothing. Nothing happens without districts, for a first
// number of 0, a step of 0 or less, or a district outside 0..the highest district code. Store
// failures throw StoreError (and nothing is changed).
RouteRenumberingResult RenumberRoutes(Context &ctx, const RouteRenumbering &request);
