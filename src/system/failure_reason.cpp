/*
 * Words an errno as a French clause for messages that already name what failed. Each known code
 * has its own cause, and any other code falls back to its number, so the message still says
 * something.
 */
#include "failure_reason.h"

#include <cerrno>

namespace quarnel::system {

std::string failureReason(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return "le disque est plein";
    case EDQUOT:
        return "votre quota de disque est atteint";
    case EFBIG:
        return "le fichier dépasse la taille que ce disque accepte";
    case EROFS:
        return "le disque n'accepte que la lecture";
    // Both a denied mode and a refused operation reach the user as a refused access.
    case EACCES:
    case EPERM:
        return "l'accès est refusé à votre compte";
    case EIO:
        return "le disque ou l'appareil ne répond pas (erreur d'entrée-sortie)";
    case EPIPE:
        return "le programme qui lisait la sortie s'est arrêté";
    case EBADF:
        return "il n'est pas ouvert en écriture";
    case ENAMETOOLONG:
        return "le nom est trop long (255 octets au plus par nom)";
    case ENOENT:
        return "il n'existe pas";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EISDIR:
        return "c'est un dossier";
    case ELOOP:
        return "les liens symboliques du chemin tournent en rond";
    case ETXTBSY:
        return "c'est un programme en cours d'exécution";
    case ENXIO:
    case ENODEV:
        return "l'appareil n'est pas là";
    case EBUSY:
        return "un autre programme l'occupe";
    // The process's limit and the system's limit are worded the same.
    case EMFILE:
    case ENFILE:
        return "trop de fichiers sont ouverts";
    case ENOMEM:
        return "la mémoire manque";
    case ENOTTY:
        return "ce n'est pas un terminal ni un port série";
    case EAGAIN:
        return "l'appareil n'est pas prêt";
    case EINVAL:
        return "ce fichier n'accepte pas cette opération";
    // An unknown code such as 4242 gives "erreur du système n° 4242".
    default:
        return "erreur du système n° " + std::to_string(errorNumber);
    }
}

} // namespace quarnel::system
