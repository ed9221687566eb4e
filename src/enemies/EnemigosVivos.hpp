#pragma once
// How many enemies that can be defeated (hackers, viruses, drones, walkers) are alive in a
// scene: the run's state report shows it as "enemiesAlive".
namespace lb {

class Scene;

int EnemigosVivos(const Scene& scene);

} // namespace lb
