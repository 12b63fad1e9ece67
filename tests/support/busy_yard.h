#pragma once

// A yard with a long history, for the yard panel's plans and benchmark.

class TestDatabase;

struct BusyYardShape {
    int inYard = 200;      // vehicles now in the yard, one movement each
    int closedToday = 500; // movements that entered today and left
    int movements = 100000; // all movements, the older days making up the rest
};

// Replaces the database's movements with the shape's: vehicles 1000 and up
// (one per vehicle in the yard); the older movements one a minute apart
// back from the start of yesterday, each left 20 minutes after it entered
// (every 17th deleted, every other one waiting for its upload); today's
// closed ones a second apart from midnight; the yard's entered now. All of
// client 4.
void fillBusyYard(const TestDatabase& db, const BusyYardShape& shape);
