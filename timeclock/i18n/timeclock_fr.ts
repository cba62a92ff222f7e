<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Timer_dlg</name>
    <message>
        <source>Timer</source>
        <translation>Horloge</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Partir</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Employee</source>
        <translation>Employé</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Taux</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Temps</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Mise à zéro</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>The lookup %1 of %2 stopped on an error: %3</source>
        <translation>La recherche %1 de %2 s&apos;est arrêtée sur une erreur : %3</translation>
    </message>
    <message>
        <source>The time-sheet store has not been created.</source>
        <translation>Le registre des feuilles de temps n&apos;a pas été créé.</translation>
    </message>
    <message>
        <source>The time clock has no session record.</source>
        <translation>L&apos;horloge n&apos;a pas de fiche de session.</translation>
    </message>
    <message>
        <source>%1 hours do not fit in one entry; type the hours to book (at most %2).</source>
        <translation>%1 heures ne tiennent pas dans une seule entrée; tapez les heures à inscrire (au plus %2).</translation>
    </message>
    <message>
        <source>Look up an employee</source>
        <translation>Chercher un employé</translation>
    </message>
    <message>
        <source>Look up a client</source>
        <translation>Chercher un client</translation>
    </message>
    <message>
        <source>Look up a file of the client</source>
        <translation>Chercher un dossier du client</translation>
    </message>
    <message>
        <source>Look up a task</source>
        <translation>Chercher une tâche</translation>
    </message>
    <message>
        <source>Hours timed</source>
        <translation>Heures chronométrées</translation>
    </message>
    <message>
        <source>Minutes timed</source>
        <translation>Minutes chronométrées</translation>
    </message>
    <message>
        <source>Seconds timed</source>
        <translation>Secondes chronométrées</translation>
    </message>
    <message>
        <source>Booked %1 h for %2</source>
        <translation>Inscrit : %1 h pour %2</translation>
    </message>
    <message>
        <source>The installation in the data folder %1 is unfinished: its set-up was interrupted, and the next set-up builds it again from scratch, so no time can be booked in it. Finish it first: tessellan-setup --if-missing --data-folder &apos;%1&apos;</source>
        <translation>L&apos;installation du dossier de données %1 est inachevée : sa mise en place a été interrompue, et la prochaine la refait entièrement, donc aucun temps ne peut y être inscrit. Terminez-la d&apos;abord : tessellan-setup --if-missing --data-folder &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The installation in the data folder %1 is unfinished: a copy into it from %2 was interrupted, and the next copy makes it again from scratch, so no time can be booked in it. Finish the copy first: tessellan-setup --data-folder &apos;%2&apos; --copy-to &apos;%1&apos;</source>
        <translation>L&apos;installation du dossier de données %1 est inachevée : une copie de %2 vers ce dossier a été interrompue, et la prochaine copie la refait entièrement, donc aucun temps ne peut y être inscrit. Terminez d&apos;abord la copie : tessellan-setup --data-folder &apos;%2&apos; --copy-to &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The entry was not booked.</source>
        <translation>L&apos;entrée n&apos;a pas été inscrite.</translation>
    </message>
    <message>
        <source>Whether the entry was booked cannot be told: look at the employee&apos;s time sheet before typing it again.</source>
        <translation>On ne peut pas savoir si l&apos;entrée a été inscrite : consultez la feuille de temps de l&apos;employé avant de la taper de nouveau.</translation>
    </message>
</context>
<context>
    <name>Timer_dm</name>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value.</source>
        <translation>&apos;%1&apos; n&apos;est pas un nombre décimal valide.</translation>
    </message>
    <message>
        <source>The time &apos;%1&apos; is not a number of hours from %2 to %3; nothing was booked.</source>
        <translation>Le temps &apos;%1&apos; n&apos;est pas un nombre d&apos;heures de %2 à %3; rien n&apos;a été inscrit.</translation>
    </message>
    <message>
        <source>The time sheet of employee %1 keeps changing; try again.</source>
        <translation>La feuille de temps de l&apos;employé %1 change sans cesse ; réessayez.</translation>
    </message>
    <message>
        <source>Table: %1</source>
        <translation>Table : %1</translation>
    </message>
</context>
</TS>
