# fish completion for WFIX: the object to fix; -oFILE and -s take no blank.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -o s -d 'swap the direction of the normals'
complete -c $name -k -a '(__zm_tools_files zm)'
